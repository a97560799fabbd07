// The photo, fitted into its frame, and the pin where a person stands: ?cords=0123X0456
// gives the point in twips on the picture fitted so that its longer side is 5760 twips.
(function () {
  var picture = document.getElementById("picture");
  var marker = document.getElementById("marker");
  var cords = /[?&]cords=(\d{4})X(\d{4})/.exec(location.search);

  function placeMarker() {
    if (!cords || !picture.complete || !picture.naturalWidth) return;
    var scale = Math.max(picture.width, picture.height) / 5760;
    marker.style.left = Math.round(cords[1] * scale - marker.width / 2) + "px";
    marker.style.top = Math.round(cords[2] * scale - marker.height) + "px";
    marker.hidden = false;
  }

  function show(page) {
    picture.alt = "Photo " + page;
    picture.addEventListener("load", placeMarker);
    picture.src = "../data/" + page + ".jpg";
  }

  window.addEventListener("resize", placeMarker);
  var page = albumPage(location.search);
  if (page > 0) {
    show(page);
  } else {
    window.addEventListener("message", function (event) {
      if (event.source === window.parent && event.data && /^\d+$/.test(event.data.page)) show(event.data.page);
    });
    window.parent.postMessage({ want: "page" }, "*");
  }
})();
