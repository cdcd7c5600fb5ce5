// Word splitting and a light Russian stemmer for the help search.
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
    var CYRILLIC = /[а-я]/;
    var WORD = /[0-9a-zа-я]+/g;

    function normalize(text) {
        return String(text).toLowerCase().replace(/ё/g, "е");
    }

    function stem(word) {
        if (word.length <= 3 || !CYRILLIC.test(word)) {
            return word;
        }
        for (var i = 0; i < SUFFIXES.length; i++) {
            var s = SUFFIXES[i];
            if (word.length - s.length >= 3 && word.slice(-s.length) === s) {
                return word.slice(0, -s.length);
            }
        }
        return word;
    }

    function words(text) {
        return normalize(text).match(WORD) || [];
    }

    window.LumetraStem = { normalize: normalize, stem: stem, words: words };
})();
