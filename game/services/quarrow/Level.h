#pragma once
#include <string>

namespace quarrow {
namespace internal {
class AnalyticsManager;
}

// One level's analytics record; reports go through the layer's fan-out.
class ILevel {
public:
    virtual ~ILevel() = default;
    virtual ILevel& ProgressionStart() = 0;
    virtual ILevel& ProgressionComplete() = 0;
    virtual ILevel& ProgressionFailed() = 0;
    virtual ILevel& PostTime() = 0;
};

class Level : public ILevel {
public:
    Level(std::string levelNumber, internal::AnalyticsManager* analyticsManager);
    ILevel& ProgressionStart() override;
    ILevel& ProgressionComplete() override;
    ILevel& ProgressionFailed() override;
    ILevel& PostTime() override;

    const std::string& LevelNumber() const { return _levelNumber; }
    // "Level_" and the number padded with zeros to four digits (a name that is not all digits as it is).
    const std::string& FormattedName() const { return _formattedLevelNumber; }

private:
    internal::AnalyticsManager* _analyticsManager;
    std::string _levelNumber;
    std::string _formattedLevelNumber;
    double _levelStartedDate = 0.0;
};

}  // namespace quarrow
