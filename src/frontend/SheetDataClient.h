#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "engine/Value.h"

namespace engine {
class WebRequest;
}

// Fetches the remote settings from the spreadsheet web service once, keeps the row of this
// application and saves its promoted games' links and picture addresses and the store version.
// Every failure is only logged (with `currentStatus`); a failed or bad fetch saves nothing.
// Empty service fields take their values from data/settings.json.
class SheetDataClient : public engine::Behaviour {
public:
    static constexpr const char* wrongPassword = "Incorrect Password.";
    // The longest cell kept: a link list, a picture list or a version.
    static constexpr std::size_t maxCellLength = 4096;

    std::string webServiceUrl;
    std::string spreadsheetId;
    std::string worksheetName;
    // Never logged or shown.
    std::string password;
    float maxWaitTime = 10;
    std::string statisticsWorksheetName = "Statistics";
    bool debugMode = false;
    std::string currentStatus = "Offline";
    std::vector<engine::Value> ssObjects;
    bool saveToGS = false;

    engine::Routine GetData();
    void Connect();
    void LoadDataContainer(const std::vector<engine::Value>& rows);
    // The statistics upload: switched off, as nothing sets `saveToGS`.
    void SaveDataOnTheCloud(const std::string& ballName, float collisionMagnitude);

    // The request address with every value percent-encoded.
    std::string requestAddress(bool withPassword) const;

protected:
    void awake() override;

private:
    void setStatus(std::string status, bool error);
    bool parseRows(const std::string& reply);

    std::shared_ptr<engine::WebRequest> request_;
};
