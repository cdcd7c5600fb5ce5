// Picture viewer: a click on a screenshot shows it at full size over the page;
// a click anywhere, the close button or Escape closes it.
(function () {
    "use strict";

    var viewer = null;
    var TEXTS = {
        ru: { close: "Закрыть", zoom: "Щёлкните, чтобы увеличить" },
        en: { close: "Close", zoom: "Click to enlarge" }
    };
    var T = TEXTS[(document.documentElement.lang || "ru").slice(0, 2)] || TEXTS.ru;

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
            viewer.innerHTML = '<button type="button" class="viewer-close" title="' + T.close + '">' +
                '<img src="i/close.svg" width="16" height="16" alt="' + T.close + '"></button>' +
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
            img.title = T.zoom;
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
