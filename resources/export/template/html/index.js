// The album's music, when it has a sound: without one the page keeps its placeholder,
// which begins with "^".
(function () {
  if (typeof albumSound !== "string" || albumSound === "" || albumSound.charAt(0) === "^") return;
  var music = document.getElementById("music");
  music.querySelector("audio").src = "audio/" + albumSound;
  music.hidden = false;
})();
