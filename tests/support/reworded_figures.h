#pragma once

// Rewords every step description and result name the calculators record for
// as long as it lives, so a test can show that no reader finds a figure by
// its text. Header only: it needs the engine, which the fixture does not link.

#include "core/memory_calculator.h"

#include <map>
#include <string>
#include <vector>

namespace LumetraTest {

enum class Rewording {
    SameForAll, // one text for every figure
    Prefixed, // each text with a word put in front
    Swapped, // each figure named as another one is
};

class RewordedFigures {
public:
    explicit RewordedFigures(Rewording rewording)
    {
        switch (rewording) {
        case Rewording::SameForAll:
            MemoryCalculator::setTextSeam([](FigureId, const std::string&) { return std::string("Показатель"); });
            break;
        case Rewording::Prefixed:
            MemoryCalculator::setTextSeam(
                [](FigureId, const std::string& text) { return "Уточнено: " + text; });
            break;
        case Rewording::Swapped: {
            const std::vector<std::string> texts = engineTexts();
            std::map<std::string, std::string> swapped;
            for (std::size_t i = 0; i < texts.size(); ++i)
                swapped[texts[i]] = texts[(i + 1) % texts.size()];
            MemoryCalculator::setTextSeam(
                [swapped](FigureId, const std::string& text) { return swapped.at(text); });
            break;
        }
        }
    }
    ~RewordedFigures() { MemoryCalculator::setTextSeam({}); }
    RewordedFigures(const RewordedFigures&) = delete;
    RewordedFigures& operator=(const RewordedFigures&) = delete;

    // Every distinct text both calculators give their figures (alarms on, so
    // that the 3X alarm steps are there), in the order they are recorded.
    static std::vector<std::string> engineTexts()
    {
        SourceConfig source;
        source.itemCount = 5000;
        source.alarmsEnabled = true;
        source.alarmFrequency = 2.0;
        source.avgAlarmDataSize = 120.0;
        CalculationReport report;
        MemoryCalculator4X().calculateWithReport(report, source, DatabaseConfig());
        MemoryCalculator3X().calculateWithReport(report, source, DatabaseConfig());
        std::vector<std::string> texts;
        const auto add = [&texts](const std::string& text) {
            for (const std::string& known : texts) {
                if (known == text)
                    return;
            }
            texts.push_back(text);
        };
        for (const CalculationStep& step : report.steps)
            add(step.description);
        for (const MemoryResult& result : report.results)
            add(result.name);
        return texts;
    }
};

} // namespace LumetraTest
