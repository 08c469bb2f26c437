#include "Classes/framework/utils/ConfigHelper.h"

#include "engine/platform/CCFileUtils.h"
#include "engine/support/CCLog.h"

namespace {

std::string namesOf(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

}  // namespace

bool ConfigHelper::TableReport::faulty() const {
    return opened != Opened::Yes || empty || !faults.absentColumns.empty() || faults.notNumbers != 0;
}

std::string ConfigHelper::TableReport::describe() const {
    if (opened == Opened::Missing) return "no such file";
    if (opened == Opened::Unreadable) return "not a readable file";
    if (empty) return "empty, no rows";
    std::string text;
    if (!faults.absentColumns.empty()) {
        text = (faults.absentColumns.size() == 1 ? "column " : "columns ") + namesOf(faults.absentColumns) +
               " missing";
    }
    if (faults.notNumbers != 0) {
        if (!text.empty()) text += "; ";
        text += std::to_string(faults.notNumbers) + (faults.notNumbers == 1 ? " cell" : " cells") +
                " not a number (" + namesOf(faults.notNumberColumns) + ")";
    }
    return text;
}

CSVFile* ConfigHelper::openFile(const char* path) {
    finishTable();
    m_openedFiles.emplace_back(path == nullptr ? "" : path);
    m_current = TableReport();
    m_current.path = m_openedFiles.back();
    m_reading = true;
    // The file layer resolves the name through the search paths, refuses unsafe names and
    // never opens anything relative to the working directory.
    if (Open(true, path)) {
        m_current.empty = !hasRowsLeft();
        return this;
    }
    // Something of the name is there but gave no data: a regular file found in the search
    // paths (an absolute path comes back) without permission or over the size cap, or a
    // folder or a FIFO in its place.
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    const std::string found = files->fullPathForFilename(path);
    const bool exists = (!found.empty() && found[0] == '/') || !files->irregularEntryFor(path).empty();
    m_current.opened = exists ? TableReport::Opened::Unreadable : TableReport::Opened::Missing;
    CCLog("config: cannot open %s: %s", m_current.path.c_str(), m_current.describe().c_str());
    return nullptr;
}

void ConfigHelper::finishTable() {
    if (!m_reading) return;
    m_reading = false;
    if (m_current.opened == TableReport::Opened::Yes) {
        m_current.faults = readFaults();
        if (m_current.faulty()) CCLog("config: %s: %s", m_current.path.c_str(), m_current.describe().c_str());
    }
    m_reports.push_back(std::move(m_current));
    m_current = TableReport();
}

int ConfigHelper::faultyTables() const {
    int faulty = 0;
    for (const TableReport& report : m_reports) faulty += report.faulty() ? 1 : 0;
    return faulty;
}
