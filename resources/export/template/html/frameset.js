// The photo window: the picture on the left, the page turning and the photo's own page on
// the right, all for the photo of ?Page=.
(function () {
  var page = String(Math.max(1, albumPage(location.search)));
  function frame(name) {
    return document.querySelector('iframe[name="' + name + '"]');
  }
  document.title = "Photo " + page;
  frame("leftCtrl").src = "html/leftctrl.htm?page=" + page;
  frame("rightCtrl").src = "html/rightctrl.htm?page=" + page;
  frame("details").src = "data/" + page + ".htm";
  // A person's marker link opens the picture page with a position alone: it asks here
  // which photo is shown.
  window.addEventListener("message", function (event) {
    if (event.data && event.data.want === "page" && event.source) event.source.postMessage({ page: page }, "*");
  });
})();
