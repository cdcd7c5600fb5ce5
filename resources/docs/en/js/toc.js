// Contents tree: built from window.LUMETRA_TOC (js/tocdata.js), collapsible,
// with the current page highlighted and its branch opened.
(function () {
    "use strict";

    var TEXTS = {
        ru: { collapse: "Свернуть", expand: "Развернуть" },
        en: { collapse: "Collapse", expand: "Expand" }
    };
    var T = TEXTS[(document.documentElement.lang || "ru").slice(0, 2)] || TEXTS.ru;

    function currentPage() {
        var path = decodeURIComponent(window.location.pathname || "");
        var name = path.substring(path.lastIndexOf("/") + 1) || "index.htm";
        return name.replace(/_print\.htm$/, ".htm");
    }

    function setOpen(li, open) {
        if (li.classList.contains("toc-leaf")) {
            return;
        }
        li.classList.toggle("toc-open", open);
        li.classList.toggle("toc-closed", !open);
        var button = li.querySelector(":scope > .toc-row > .toc-toggle");
        if (button) {
            button.setAttribute("aria-expanded", open ? "true" : "false");
            button.title = open ? T.collapse : T.expand;
        }
    }

    function build(nodes, current) {
        var ul = document.createElement("ul");
        var found = false;
        nodes.forEach(function (node) {
            var li = document.createElement("li");
            var row = document.createElement("div");
            row.className = "toc-row";
            var toggle = document.createElement("button");
            toggle.type = "button";
            toggle.className = "toc-toggle";
            var link = document.createElement("a");
            link.href = node.f;
            var num = document.createElement("span");
            num.className = "num";
            num.textContent = node.n;
            link.appendChild(num);
            link.appendChild(document.createTextNode(node.t));
            row.appendChild(toggle);
            row.appendChild(link);
            li.appendChild(row);

            var inside = false;
            if (node.c && node.c.length) {
                var sub = build(node.c, current);
                li.appendChild(sub.ul);
                inside = sub.found;
                toggle.addEventListener("click", function () {
                    setOpen(li, !li.classList.contains("toc-open"));
                });
                setOpen(li, false);
            } else {
                li.classList.add("toc-leaf");
                toggle.tabIndex = -1;
                toggle.setAttribute("aria-hidden", "true");
            }
            if (node.f === current) {
                li.classList.add("toc-current");
                link.setAttribute("aria-current", "page");
                inside = true;
            }
            if (inside) {
                found = true;
                setOpen(li, true);
            }
            ul.appendChild(li);
        });
        return { ul: ul, found: found };
    }

    function init() {
        var holder = document.getElementById("toc-tree");
        if (!holder || !window.LUMETRA_TOC) {
            return;
        }
        var tree = build(window.LUMETRA_TOC, currentPage());
        holder.innerHTML = "";
        holder.appendChild(tree.ul);
        // The top level always shows its sections, so every page starts with the three parts in view.
        Array.prototype.forEach.call(tree.ul.children, function (li) {
            setOpen(li, true);
        });

        var current = holder.querySelector(".toc-current");
        if (current && current.scrollIntoView) {
            var box = holder.getBoundingClientRect();
            var row = current.getBoundingClientRect();
            if (row.bottom > box.bottom || row.top < box.top) {
                holder.scrollTop += row.top - box.top - 40;
            }
        }

        var buttons = document.querySelectorAll(".toc-all");
        Array.prototype.forEach.call(buttons, function (button) {
            button.addEventListener("click", function () {
                var open = button.getAttribute("data-toc") === "expand";
                Array.prototype.forEach.call(holder.querySelectorAll("li"), function (li) {
                    setOpen(li, open);
                });
            });
        });
    }

    if (document.readyState === "loading") {
        document.addEventListener("DOMContentLoaded", init);
    } else {
        init();
    }
})();
