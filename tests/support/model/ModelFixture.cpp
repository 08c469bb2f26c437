#include "tests/support/model/ModelFixture.h"

#include <algorithm>

#include "Classes/Singleton.h"
#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/AlchemyManager.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/SectarianManager.h"
#include "Classes/main/manager/TalentManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "tests/support/TestSupport.h"
#include "tools/sprites/SpriteWriters.h"

namespace modeltest {

namespace {

Row templateRow(const char* id, const char* name, const char* code, const char* description, const char* quality) {
    return {{"id", id}, {"name", name}, {"code", code}, {"description", description}, {"quality", quality}};
}

void empty(engine::CCDictionary* table) {
    if (table != nullptr) table->removeAllObjects();
}
void empty(engine::CCArray* list) {
    if (list != nullptr) list->removeAllObjects();
}

// A cell as the table reader reads it back: quoted when it holds a comma or a quote.
std::string cell(const std::string& value) {
    if (value.find_first_of(",\"") == std::string::npos) return value;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string tableText(const std::vector<Row>& rows) {
    std::vector<std::string> header;
    for (const Row& row : rows) {
        for (const auto& entry : row) {
            if (std::find(header.begin(), header.end(), entry.first) == header.end()) header.push_back(entry.first);
        }
    }
    std::string text;
    for (size_t i = 0; i < header.size(); ++i) text += (i ? "," : "") + cell(header[i]);
    text += "\n";
    for (const Row& row : rows) {
        for (size_t i = 0; i < header.size(); ++i) {
            std::string value;
            for (const auto& entry : row) {
                if (entry.first == header[i]) value = entry.second;  // the last one named wins
            }
            text += (i ? "," : "") + cell(value);
        }
        text += "\n";
    }
    return text;
}

}  // namespace

const std::map<std::string, Row>& fallbackTemplates() {
    static const std::map<std::string, Row> templates = {
        {"XNpc.csv", templateRow("10001", "林晚晴", "npc10001", "青丘山下的采药女，心地纯善。", "0")},
        {"XMagic.csv", templateRow("20001", "素心石珠", "magic20001", "尚未炼化的石珠，静待主人。", "0")},
        {"XEquip.csv", templateRow("30012", "焚天剑", "equip30012", "剑身赤红如火，挥动时烈焰随行。", "4")},
        {"XItem.csv", templateRow("40095", "元宝匣", "item40095", "精致的木匣，内藏若干元宝。", "3")},
        {"XHorse.csv", templateRow("60009", "踏雪麒麟", "horse60009", "通体雪白的瑞兽，踏雪无痕。", "2")},
    };
    return templates;
}

void clearLoadedTables() {
    PersonManager* persons = PersonManager::getInstance();
    empty(persons->getNpcDict());  // companions and monsters
    empty(persons->getPlayerLevelDict());
    empty(persons->getCombineNpcList());
    empty(persons->getStrengthenDict());
    empty(persons->getNpcEvolutionDict());
    empty(persons->getVipDict());
    empty(persons->getCollectionAwards());

    // Every item table, the magic weapon experience and equipment strengthen levels included
    // (they are lists that a second load would extend), and the sale list a handler fills.
    ItemManager::getInstance()->resetForTesting();

    // The task tables are read at a manager's first load only: released, so the next load
    // reads them again, and the stage progress kept beside them back at its start.
    TaskManager::getInstance()->resetForTesting();

    empty(LiudaoManager::getInstance()->getLevels());
    empty(HorseManager::getInstance()->getHorseDict());
    // The temple tables, and the ghost and friend lists a handler fills.
    TempleManager::getInstance()->resetForTesting();
    empty(ArenaManager::getInstance()->getIntegralRewards());
    empty(ArenaManager::getInstance()->getRankRewards());
    empty(Singleton<ActivityManager>::getInstance()->getFateItemDic());
    empty(Singleton<ActivityManager>::getInstance()->getRechargeAwardDic());
    empty(Singleton<SectarianManager>::getInstance()->sectTitles);
    empty(Singleton<SectarianManager>::getInstance()->sectMaps);
    empty(Singleton<TalentManager>::getInstance()->getTalentDic());
    empty(Singleton<AlchemyManager>::getInstance()->getRecipes());
    empty(Singleton<AlchemyManager>::getInstance()->getLevelList());
}

void ModelFixture::SetUp() {
    enginetest::BundleFixture::SetUp();
    enginetest::ensurePool();
}

void ModelFixture::table(const std::string& file, const std::vector<Row>& rows) {
    const auto& loaded = loadedTables();
    if (std::none_of(loaded.begin(), loaded.end(), [&](const LoadedTable& entry) { return file == entry.file; })) {
        ADD_FAILURE() << file << " is not a table the loaders read";
    }
    // The reader cuts a cell at a semicolon or a line break, even inside quotes.
    for (const Row& row : rows) {
        for (const auto& entry : row) {
            for (const std::string* part : {&entry.first, &entry.second}) {
                if (part->find_first_of(";\r\n") != std::string::npos) {
                    ADD_FAILURE() << file << ": a table cell cannot hold '" << *part << "'";
                }
            }
        }
    }
    std::vector<Row>& held = tables_[file];
    held.insert(held.end(), rows.begin(), rows.end());
}

void ModelFixture::text(int id, const std::string& value) {
    texts_[id] = value;
}

void ModelFixture::dropFallback(const std::string& file) {
    if (fallbackTemplates().count(file) == 0) ADD_FAILURE() << file << " has no fallback template";
    dropped_.insert(file);
}

void ModelFixture::load() {
    put("game.cfg", "LangFile=zh.xml\n");
    std::string language = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<texts>\n";
    for (const auto& entry : texts_) {
        language += "<t key=\"" + std::to_string(entry.first) + "\"><s>" + spritewriters::escapeXml(entry.second) + "</s></t>\n";
    }
    put("lang/zh.xml", language + "</texts>\n");

    // The fallback first, so a row of the case with the same id replaces it.
    std::map<std::string, std::vector<Row>> written = tables_;
    for (const auto& fallback : fallbackTemplates()) {
        if (dropped_.count(fallback.first) == 0) {
            std::vector<Row>& rows = written[fallback.first];
            rows.insert(rows.begin(), fallback.second);
        }
    }
    for (const auto& entry : written) {
        if (!entry.second.empty()) put("config/" + entry.first, tableText(entry.second));
    }

    {
        enginetest::LogCapture quiet;  // the records of earlier loads say goodbye
        clearLoadedTables();
    }
    enginetest::LogCapture log;
    LangMgr::getInstance()->resetForTesting();  // a reload would only add ids
    LangMgr::getInstance()->loadLangFile();
    loadAllConfigTables(&reader);
    loadLines_ = enginetest::messageLines(log);
}

}  // namespace modeltest
