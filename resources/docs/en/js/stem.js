// Word splitting and light Russian and English stemmers for the help search.
// scripts/docs/build_search_index.py applies exactly the same rules when it
// builds the index; a change here must be made there too.
(function () {
    "use strict";

    // Endings removed from Cyrillic words, longest first; the stem keeps at least 3 letters.
    var SUFFIXES = [
        "остями", "ениями", "остью", "ениях", "ением", "ению", "ения", "ение", "ении", "ость", "ости",
        "ыми", "ими", "ого", "его", "ому", "ему", "ами", "ями", "ать", "ять", "ить", "еть", "ует", "уют",
        "ают", "яют", "ах", "ях", "ам", "ям", "ом", "ем", "ой", "ей", "ий", "ый", "ая", "яя", "ое", "ее",
        "ые", "ие", "ую", "юю", "ых", "их", "ым", "им", "ов", "ев", "ию", "ия", "ью", "ет", "ут", "ют",
        "а", "я", "о", "е", "ы", "и", "у", "ю", "ь", "й"
    ];
    // Endings removed from Latin words, so that the forms of one word share a stem.
    var SUFFIXES_EN = [
        "izations", "ization", "ations", "ation", "ators", "ator", "ating", "ated", "ates", "ate",
        "ements", "ement", "ments", "ment", "ities", "ity", "ings", "ing", "ions", "ion", "ness",
        "ies", "ied", "ed", "es", "e", "y", "s"
    ];
    var KEEP_FINAL_S = ["ss", "us", "is"];
    var MIN_STEM_ING = 4;
    var VOWELS = "aeiou";
    var CYRILLIC = /[а-я]/;
    var LATIN = /[a-z]/;
    var ONLY_LETTERS = /^[a-zа-я]+$/;
    var RAW_WORD = /[0-9A-Za-zА-Яа-яЁё]+/g;
    // Where a new part of a compound begins: Total|Ram, RAM|Size.
    var PART_BREAK = /([a-zа-яё])(?=[A-ZА-ЯЁ])|([A-ZА-ЯЁ])(?=[A-ZА-ЯЁ][a-zа-яё])/g;

    function normalize(text) {
        return String(text).toLowerCase().replace(/ё/g, "е");
    }

    function endsWith(word, s) {
        return word.length >= s.length && word.slice(-s.length) === s;
    }

    function stem(word) {
        var i;
        if (word.length <= 3) {
            return word;
        }
        if (CYRILLIC.test(word)) {
            for (i = 0; i < SUFFIXES.length; i++) {
                var s = SUFFIXES[i];
                if (word.length - s.length >= 3 && endsWith(word, s)) {
                    return word.slice(0, -s.length);
                }
            }
            return word;
        }
        if (LATIN.test(word) && ONLY_LETTERS.test(word)) {
            for (i = 0; i < SUFFIXES_EN.length; i++) {
                var e = SUFFIXES_EN[i];
                var rest = word.length - e.length;
                if (rest < 3 || !endsWith(word, e)) {
                    continue;
                }
                if (e.lastIndexOf("ing", 0) === 0 && rest < MIN_STEM_ING) {
                    continue;
                }
                if (e === "s" && KEEP_FINAL_S.some(function (k) { return endsWith(word, k); })) {
                    continue;
                }
                if (e === "y" && VOWELS.indexOf(word.charAt(word.length - 2)) >= 0) {
                    continue;
                }
                return word.slice(0, rest);
            }
        }
        return word;
    }

    // The parts of a compound word as written (TotalRAM: Total, RAM); [] for a plain word.
    function parts(raw) {
        var pieces = String(raw).replace(PART_BREAK, function (m, small, capital) {
            return (small || capital) + "\u0000";
        }).split("\u0000");
        return pieces.length > 1 ? pieces : [];
    }

    // The words of a query, lower-cased; a compound stays whole, as typed.
    function words(text) {
        return (String(text).match(RAW_WORD) || []).map(normalize);
    }

    // The stems a written word is indexed under: the whole word and its parts.
    function termsOf(raw) {
        return [stem(normalize(raw))].concat(parts(raw).map(function (p) { return stem(normalize(p)); }));
    }

    window.LumetraStem = { normalize: normalize, stem: stem, words: words, parts: parts, termsOf: termsOf };
})();
