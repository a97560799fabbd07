// Turning the pages: the links to the first, the previous, the next and the last photo,
// each opening the photo window anew; a link that leads nowhere is greyed.
(function () {
  var pages = parseInt(document.getElementById("pages").textContent, 10) || 1;
  var page = Math.min(Math.max(1, albumPage(location.search)), pages);
  document.getElementById("page").textContent = page;
  function lead(id, target) {
    var link = document.getElementById(id);
    if (target >= 1 && target <= pages && target !== page) link.href = "../frameset.htm?Page=" + target;
    else link.className = "off";
  }
  lead("first", 1);
  lead("previous", page - 1);
  lead("next", page + 1);
  lead("last", pages);
})();
