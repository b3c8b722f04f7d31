/*
 * Fetches rows of remote settings from a web service as JSON and saves the ones for this app in
 * the preferences, where MoreGame reads them later. Connect starts GetData, which sends the
 * request and checks it once per frame until it is done or the wait runs out. A good reply goes
 * through parseRows, which accepts or rejects it as a whole, and then to LoadDataContainer, which
 * picks one row and stores its cells. A failure on the way leaves the saved values as they were.
 */
#include "frontend/SheetDataClient.h"

#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "frontend/FrontendSettings.h"
#include "frontend/MoreGame.h"
#include "platform/net/WebClient.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene_io/JsonReader.h"
#include "platform/scene_io/LoadError.h"

namespace {

// The service takes its query values as they are; encoding them keeps a password or a sheet
// name with '&', '#' or spaces from changing the request.
std::string encoded(const std::string& value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned, since a negative char from a byte above 127 would index outside the hex
    // table.
    for (const unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The byte is written as two hex digits, high half first: '&' is 0x26 and becomes
            // "%26".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// %g drops trailing zeros and keeps up to six significant digits, so 2.5 prints as "2.5".
std::string seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(s));
    return text;
}

// A cell as text; a missing or non-text cell counts as empty (a number keeps its digits).
std::string cell(const engine::Value& row, std::string_view column) {
    const engine::Value* v = row.find(column);
    if (!v) return {};
    if (v->isString()) return v->asString();
    if (v->isInt()) return std::to_string(v->asInt());
    if (v->isNumber()) return seconds(static_cast<float>(v->asNumber()));
    return {};
}

}  // namespace

void SheetDataClient::awake() {
    const FrontendSettings::Remote& remote = FrontendSettings::of(runtime()).remote;
    // Values set on the component win; the shared settings fill only those left empty.
    if (webServiceUrl.empty()) webServiceUrl = remote.webServiceUrl;
    if (spreadsheetId.empty()) spreadsheetId = remote.spreadsheetId;
    if (worksheetName.empty()) worksheetName = remote.worksheetName;
    if (password.empty()) password = remote.password;
}

// Without the password the pass value stays empty, which is the form used for the debug log.
std::string SheetDataClient::requestAddress(bool withPassword) const {
    return webServiceUrl + "?ssid=" + encoded(spreadsheetId) + "&sheet=" + encoded(worksheetName) +
           "&pass=" + (withPassword ? encoded(password) : std::string()) + "&action=GetData";
}

void SheetDataClient::setStatus(std::string status, bool error) {
    currentStatus = std::move(status);
    // Logged from currentStatus, because the parameter has been moved from by now.
    if (error) engine::Log::error(currentStatus);
    else engine::Log::info(currentStatus);
}

// Returns at once; the result arrives in later frames through currentStatus and the preferences.
void SheetDataClient::Connect() { startRoutine(GetData()); }

engine::Routine SheetDataClient::GetData() {
    if (webServiceUrl.empty()) {
        engine::Log::info("remote settings: no web service address is set; nothing is fetched");
        co_return;
    }
    if (debugMode) engine::Log::info("Connecting to webservice on " + engine::Log::printable(requestAddress(false)));
    engine::WebLimits limits;
    limits.maxBytes = 1u << 20;
    // The lower bound of 1 keeps a tiny wait from giving almost no timeout: 0.5 gives 4 seconds,
    // and 10 gives 40.
    limits.timeoutSeconds = std::max(maxWaitTime, 1.0f) * 4;  // a backstop; the wait below is the rule
    request_ = engine::WebClient::of(runtime()).get(requestAddress(true), limits);
    currentStatus = "Stablishing Connection... ";
    float elapsed = 0;
    while (!request_->done()) {
        elapsed += time().deltaTime();
        // Tested before the frame is given up, so a wait of 0 ends on the first pass unless the
        // request is already done.
        if (elapsed >= maxWaitTime) {
            setStatus("Max wait time reached, connection aborted.", false);
            break;
        }
        co_await engine::nextFrame();
    }
    // Both a timeout and a failed request end here; after the break above, done() is what tells
    // them apart.
    if (!request_->done() || !request_->ok()) {
        // The reason is copied out first, because the request is cancelled and released right
        // after.
        const std::string why = request_->done() ? request_->error() : "the request took too long";
        engine::WebClient::of(runtime()).cancel(request_);
        request_.reset();
        setStatus("Connection error after" + seconds(elapsed) + "seconds: " + why, true);
        co_return;
    }
    // Copied before the request is let go, so the text stays valid while it is parsed.
    const std::string reply = request_->text();
    request_.reset();
    engine::Log::info(seconds(elapsed) + " : " + engine::Log::printable(reply));
    currentStatus = "Connection stablished, parsing data...";
    // parseRows has already set and logged the reason, and nothing has been saved.
    if (!parseRows(reply)) co_return;
    currentStatus = "Data Successfully Retrieved!";
    LoadDataContainer(ssObjects);
}

bool SheetDataClient::parseRows(const std::string& reply) {
    engine::LoadErrors errors;
    const auto value = engine::parseJson(reply, "remote settings", errors);
    // The service reports a bad password as a bare JSON string, so this is tested before the reply
    // is treated as rows.
    if (value && value->isString() && value->asString() == wrongPassword) {
        setStatus("Connection error: Incorrect Password.", true);
        return false;
    }
    // One row that is not an object, or one listed cell over maxCellLength, rejects the whole
    // reply.
    bool rows = value && value->isArray();
    if (rows)
        for (const engine::Value& row : value->asArray()) {
            if (!row.isObject()) rows = false;
            else
                for (std::string_view column : {"MoreGamesLink", "moreGamesImageLink", "Version", "bundleIdentifier"})
                    if (cell(row, column).size() > maxCellLength) rows = false;
        }
    if (!rows) {
        setStatus("Data error: could not parse retrieved data as json.", true);
        return false;
    }
    // Replaced only after all rows have passed, so a bad reply keeps the earlier rows.
    ssObjects = value->asArray();
    return true;
}

void SheetDataClient::LoadDataContainer(const std::vector<engine::Value>& rows) {
    engine::Log::info("Lenght count " + std::to_string(rows.size()));
    if (rows.empty()) return;
    const std::string identifier = FrontendSettings::identifier(runtime());
    // The first row is the default, used when no row carries this app's identifier; the first
    // match replaces it.
    const engine::Value* chosen = &rows.front();
    for (const engine::Value& row : rows)
        if (cell(row, "bundleIdentifier") == identifier) {
            chosen = &row;
            engine::Log::info("cubdle identifier " + identifier);
            break;
        }
    const std::string links = cell(*chosen, "MoreGamesLink");
    const std::string images = cell(*chosen, "moreGamesImageLink");
    const std::string version = cell(*chosen, "Version");
    engine::PreferenceStore& store = engine::Prefs::store();
    // Links and pictures belong together by position, so they are saved only as a pair. If either
    // cell is empty, both old values stay.
    if (!links.empty() && !images.empty()) {
        store.setString(MoreGame::MoreGameLink, links);
        store.setString(MoreGame::MoreGameImageLink, images);
    }
    // The version does not depend on the pair above, and an empty cell keeps the saved one.
    if (!version.empty()) store.setString(MoreGame::Version, version);
    // One flush covers all the writes above.
    store.flush();
    engine::Log::info("version " + engine::Log::printable(version));
}

void SheetDataClient::SaveDataOnTheCloud(const std::string&, float) {}

// The password has no entry here, so a scene cannot set it by name; awake takes it from the shared
// settings when it is empty.
STEADY_REGISTER(SheetDataClient) {
    r.field("webServiceUrl", &SheetDataClient::webServiceUrl)
        .field("spreadsheetId", &SheetDataClient::spreadsheetId)
        .field("worksheetName", &SheetDataClient::worksheetName)
        .field("maxWaitTime", &SheetDataClient::maxWaitTime)
        .field("statisticsWorksheetName", &SheetDataClient::statisticsWorksheetName)
        .field("debugMode", &SheetDataClient::debugMode)
        .method("GetData", &SheetDataClient::GetData)
        .method("Connect", &SheetDataClient::Connect);
}
