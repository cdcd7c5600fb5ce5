// Full-text search over the help pages, entirely in the browser.
// The index (search/*.js, built by scripts/docs/build_search_index.py) is a
// set of plain scripts loaded on demand with <script> elements, because pages
// opened from file:// may not fetch files. Every page has the search box; the
// results appear in a panel above the page text. "?q=words" in the address
// runs a search when the page opens.
(function () {
    "use strict";

    var S = window.LumetraStem;
    var data = window.LUMETRA_SEARCH = window.LUMETRA_SEARCH || { terms: {} };
    var loaded = {};
    var MAX_HITS = 30;

    // The texts of the panel in the page's language.
    var TEXTS = {
        ru: {
            heading: "Поиск: «%s»",
            close: "Закрыть результаты",
            closeAlt: "Закрыть",
            none: "Ничего не найдено. Попробуйте другое слово или начало слова (например, «сжат» или «Vmax»).",
            found: "Найдено страниц: %s",
            firstOnly: " (показаны первые %s)",
            tooShort: "Введите слово не короче двух букв.",
            loading: "Загрузка индекса…",
            failed: "Не удалось загрузить индекс поиска."
        },
        en: {
            heading: "Search: “%s”",
            close: "Close the results",
            closeAlt: "Close",
            none: "Nothing found. Try another word or the start of a word (for example “compress” or “Vmax”).",
            found: "Pages found: %s",
            firstOnly: " (the first %s shown)",
            tooShort: "Enter a word of at least two letters.",
            loading: "Loading the index…",
            failed: "The search index could not be loaded."
        }
    };
    var T = TEXTS[(document.documentElement.lang || "ru").slice(0, 2)] || TEXTS.ru;

    function fill(text, value) {
        return text.replace("%s", value);
    }

    function load(src, done) {
        if (loaded[src] === true) {
            done(true);
            return;
        }
        if (loaded[src]) {
            loaded[src].push(done);
            return;
        }
        loaded[src] = [done];
        var el = document.createElement("script");
        el.src = src;
        el.charset = "utf-8";
        function finish(ok) {
            var waiting = loaded[src];
            loaded[src] = ok ? true : undefined;
            waiting.forEach(function (cb) { cb(ok); });
        }
        el.onload = function () { finish(true); };
        el.onerror = function () { finish(false); };
        document.head.appendChild(el);
    }

    function loadAll(list, done) {
        var left = list.length;
        var allOk = true;
        if (!left) {
            done(true);
            return;
        }
        list.forEach(function (src) {
            load(src, function (ok) {
                allOk = allOk && ok;
                left -= 1;
                if (left === 0) {
                    done(allOk);
                }
            });
        });
    }

    function fileForChar(ch) {
        var hex = ch.charCodeAt(0).toString(16);
        while (hex.length < 4) {
            hex = "0" + hex;
        }
        return "search/s_" + hex + ".js";
    }

    function queryStems(query) {
        var seen = {};
        var out = [];
        S.words(query).forEach(function (w) {
            var st = S.stem(w);
            if (st.length >= 2 && !seen[st]) {
                seen[st] = true;
                out.push(st);
            }
        });
        return out;
    }

    // Pages matching every query stem (a stem matches index stems it begins).
    function rank(stems) {
        var total = null;
        stems.forEach(function (q) {
            var table = data.terms[q.charAt(0)] || {};
            var scores = {};
            Object.keys(table).forEach(function (term) {
                if (term.lastIndexOf(q, 0) !== 0) {
                    return;
                }
                var bonus = term === q ? 2 : 1;
                table[term].forEach(function (pair) {
                    scores[pair[0]] = (scores[pair[0]] || 0) + pair[1] * bonus;
                });
            });
            if (total === null) {
                total = scores;
            } else {
                var both = {};
                Object.keys(total).forEach(function (id) {
                    if (scores[id]) {
                        both[id] = total[id] + scores[id];
                    }
                });
                total = both;
            }
        });
        total = total || {};
        return Object.keys(total).map(function (id) {
            return { id: +id, score: total[id] };
        }).sort(function (a, b) {
            return b.score - a.score || a.id - b.id;
        });
    }

    function startsAny(terms, q) {
        return terms.some(function (t) { return t.lastIndexOf(q, 0) === 0; });
    }

    function escapeHtml(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
    }

    // A piece of the page text around the first word that matches, matches in bold.
    function snippet(text, stems) {
        if (!text) {
            return "";
        }
        var re = /[0-9A-Za-zА-Яа-яЁё]+/g;
        var m;
        var first = -1;
        var marks = [];
        while ((m = re.exec(text)) !== null) {
            var terms = S.termsOf(m[0]);
            for (var i = 0; i < stems.length; i++) {
                if (startsAny(terms, stems[i])) {
                    marks.push([m.index, m.index + m[0].length]);
                    if (first < 0) {
                        first = m.index;
                    }
                    break;
                }
            }
        }
        var start = Math.max(0, first - 80);
        var end = Math.min(text.length, start + 240);
        if (start > 0) {
            var sp = text.indexOf(" ", start);
            if (sp >= 0 && sp < first) {
                start = sp + 1;
            }
        }
        var html = "";
        var pos = start;
        marks.forEach(function (r) {
            if (r[0] < start || r[1] > end) {
                return;
            }
            html += escapeHtml(text.slice(pos, r[0])) + "<b>" + escapeHtml(text.slice(r[0], r[1])) + "</b>";
            pos = r[1];
        });
        html += escapeHtml(text.slice(pos, end));
        return (start > 0 ? "… " : "") + html + (end < text.length ? " …" : "");
    }

    function panel() {
        return document.getElementById("search-results");
    }

    function showStatus(query, html) {
        var box = panel();
        if (!box) {
            return;
        }
        box.hidden = false;
        box.innerHTML =
            '<div class="search-results-head"><h2>' + escapeHtml(fill(T.heading, query)) + '</h2>' +
            '<button type="button" class="search-close" title="' + T.close + '">' +
            '<img src="i/close.svg" width="16" height="16" alt="' + T.closeAlt + '"></button></div>' + html;
        box.querySelector(".search-close").addEventListener("click", function () {
            box.hidden = true;
            box.innerHTML = "";
        });
    }

    function render(query, stems, hits) {
        if (!hits.length) {
            showStatus(query, '<p class="search-status">' + T.none + '</p>');
            return;
        }
        var hl = encodeURIComponent(stems.join(" "));
        var rows = hits.slice(0, MAX_HITS).map(function (hit) {
            var page = data.pages[hit.id];
            var text = data.texts ? data.texts[hit.id] : "";
            return '<li><a class="hit-title" href="' + page[0] + "?hl=" + hl + '">' +
                '<span class="hit-num">' + escapeHtml(page[2]) + "</span>" + escapeHtml(page[1]) + "</a>" +
                '<div class="hit-snippet">' + snippet(text, stems) + "</div></li>";
        });
        var count = hits.length;
        var more = count > MAX_HITS ? fill(T.firstOnly, MAX_HITS) : "";
        showStatus(query, '<p class="search-status">' + fill(T.found, count) + more + "</p>" +
            '<ol class="search-hits">' + rows.join("") + "</ol>");
    }

    function run(query) {
        query = (query || "").trim();
        if (!query) {
            return;
        }
        var stems = queryStems(query);
        if (!stems.length) {
            showStatus(query, '<p class="search-status">' + T.tooShort + '</p>');
            return;
        }
        showStatus(query, '<p class="search-status"><img class="search-spinner" src="i/spinner.svg" ' +
            'width="24" height="24" alt="">' + T.loading + '</p>');
        loadAll(["search/pages.js", "search/prefix.js"], function (ok) {
            if (!ok || !data.pages || !data.prefixes) {
                showStatus(query, '<p class="search-status">' + T.failed + '</p>');
                return;
            }
            var files = [];
            var missing = false;
            stems.forEach(function (q) {
                var head = q.slice(0, 2);
                if (!data.prefixes[head]) {
                    missing = true;
                    return;
                }
                var f = fileForChar(q.charAt(0));
                if (files.indexOf(f) < 0) {
                    files.push(f);
                }
            });
            if (missing) {
                render(query, stems, []);
                return;
            }
            files.push("search/texts.js");
            loadAll(files, function (ok2) {
                if (!ok2) {
                    showStatus(query, '<p class="search-status">' + T.failed + '</p>');
                    return;
                }
                render(query, stems, rank(stems));
            });
        });
    }

    function param(name) {
        var m = new RegExp("[?&]" + name + "=([^&#]*)").exec(window.location.search || "");
        return m ? decodeURIComponent(m[1].replace(/\+/g, " ")) : "";
    }

    function init() {
        var forms = document.querySelectorAll("form.search-form");
        Array.prototype.forEach.call(forms, function (form) {
            var input = form.querySelector("input[name=q]");
            form.addEventListener("submit", function (ev) {
                ev.preventDefault();
                run(input.value);
            });
        });
        var q = param("q");
        if (q) {
            Array.prototype.forEach.call(document.querySelectorAll("input.search-input"), function (input) {
                input.value = q;
            });
            run(q);
        }
    }

    window.LumetraSearch = { run: run, param: param };

    if (document.readyState === "loading") {
        document.addEventListener("DOMContentLoaded", init);
    } else {
        init();
    }
})();
