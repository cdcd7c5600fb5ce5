// Page helpers: marks the words a search found ("?hl=stems" in the address,
// added by the search results) and scrolls to the first of them.
(function () {
    "use strict";

    var S = window.LumetraStem;

    function highlight(stems) {
        var content = document.getElementById("content");
        if (!content || !stems.length) {
            return null;
        }
        var walker = document.createTreeWalker(content, NodeFilter.SHOW_TEXT, null);
        var nodes = [];
        while (walker.nextNode()) {
            nodes.push(walker.currentNode);
        }
        var first = null;
        var re = /[0-9A-Za-zА-Яа-яЁё]+/g;
        nodes.forEach(function (node) {
            var text = node.nodeValue;
            var parts = [];
            var pos = 0;
            var m;
            re.lastIndex = 0;
            while ((m = re.exec(text)) !== null) {
                var terms = S.termsOf(m[0]);
                var hit = stems.some(function (q) {
                    return terms.some(function (t) { return t.lastIndexOf(q, 0) === 0; });
                });
                if (hit) {
                    parts.push(document.createTextNode(text.slice(pos, m.index)));
                    var mark = document.createElement("mark");
                    mark.className = "hl";
                    mark.textContent = m[0];
                    parts.push(mark);
                    first = first || mark;
                    pos = m.index + m[0].length;
                }
            }
            if (parts.length) {
                parts.push(document.createTextNode(text.slice(pos)));
                var frag = document.createDocumentFragment();
                parts.forEach(function (p) { frag.appendChild(p); });
                node.parentNode.replaceChild(frag, node);
            }
        });
        return first;
    }

    function init() {
        var hl = window.LumetraSearch ? window.LumetraSearch.param("hl") : "";
        if (!hl || !S) {
            return;
        }
        var stems = hl.split(/\s+/).filter(function (s) { return s.length >= 2; });
        var first = highlight(stems);
        if (first && first.scrollIntoView) {
            first.scrollIntoView({ block: "center" });
        }
    }

    if (document.readyState === "loading") {
        document.addEventListener("DOMContentLoaded", init);
    } else {
        init();
    }
})();
