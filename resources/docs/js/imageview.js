// Picture viewer: a click on a screenshot shows it at full size over the page;
// a click anywhere, the close button or Escape closes it.
(function () {
    "use strict";

    var viewer = null;

    function close() {
        if (viewer) {
            viewer.hidden = true;
        }
    }

    function open(img) {
        if (!viewer) {
            viewer = document.createElement("div");
            viewer.className = "viewer";
            viewer.hidden = true;
            viewer.setAttribute("role", "dialog");
            viewer.innerHTML = '<button type="button" class="viewer-close" title="Закрыть">' +
                '<img src="i/close.svg" width="16" height="16" alt="Закрыть"></button>' +
                '<img class="viewer-picture" alt=""><div class="viewer-caption"></div>';
            viewer.addEventListener("click", close);
            document.body.appendChild(viewer);
        }
        var picture = viewer.querySelector(".viewer-picture");
        picture.src = img.getAttribute("src");
        picture.alt = img.alt;
        var figure = img.closest("figure");
        var caption = figure ? figure.querySelector("figcaption") : null;
        viewer.querySelector(".viewer-caption").textContent = caption ? caption.textContent : img.alt;
        viewer.hidden = false;
    }

    function init() {
        var pictures = document.querySelectorAll("figure.shot img");
        Array.prototype.forEach.call(pictures, function (img) {
            img.classList.add("zoomable");
            img.title = "Щёлкните, чтобы увеличить";
            img.addEventListener("click", function () { open(img); });
        });
        document.addEventListener("keydown", function (ev) {
            if (ev.key === "Escape") {
                close();
            }
        });
    }

    if (document.readyState === "loading") {
        document.addEventListener("DOMContentLoaded", init);
    } else {
        init();
    }
})();
