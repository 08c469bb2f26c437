/*
 * Extracts the texts from scene files, C++ sources and asset manifests, and checks texts and table
 * rows for names that disagree. The three readers turn raw bytes into texts tagged with label and
 * line; the wording, item and token checks take such texts, while the VIP and relation checks take
 * table rows. Checks return their problems as strings, and an empty result means agreement. The
 * place strings tie the halves together: the fixed lists of exceptions and item mentions match
 * only if they use the readers' labels and line numbers.
 */
#include "tests/Classes/main/manager/NameAgreement.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace configtest {

namespace {

// Cuts `text` at every `separator`, keeping empty pieces.
std::vector<std::string> cut(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // "a||b" cut at "|" gives "a", "" and "b", and an empty text gives one empty piece. The
    // separator must not be empty, or `start` would stop moving and the loop would not end.
    for (;;) {
        const size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + separator.size();
    }
}

// Doubled or trailing separators leave no trace here, and an empty text gives no pieces at all.
std::vector<std::string> cutNonEmpty(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    for (auto& piece : cut(text, separator)) {
        if (!piece.empty()) pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

// "zh.xml" and 232 give "zh.xml:232", the form the exception and mention lists are compared with.
std::string placeAt(const std::string& label, int line) { return label + ":" + std::to_string(line); }

// ASCII only, so the bytes of a multi-byte UTF-8 character do not count. sourceTexts uses it to
// tell a raw string's R from the last letter of a longer word.
bool isIdentifierByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Reads the quoted literal whose opening quote is at `i`; returns the index after its closing
// quote (or the end of the line for one left open).  Escapes keep the escaped byte.
size_t readQuoted(const std::string& bytes, size_t i, char quote, std::string* text) {
    // Stops at a newline as well as at the closing quote, so one unclosed literal cannot swallow
    // the lines after it.
    for (++i; i < bytes.size() && bytes[i] != quote && bytes[i] != '\n'; ++i) {
        // Drops the backslash and steps onto the escaped byte, so an escaped quote does not end
        // the literal and \n is kept as the letter n. A backslash right before a real newline is
        // not skipped over, which lets the loop still stop there.
        if (bytes[i] == '\\' && i + 1 < bytes.size() && bytes[i + 1] != '\n') ++i;
        // Callers that only want to get past the literal pass null.
        if (text != nullptr) text->push_back(bytes[i]);
    }
    // For an unclosed literal the newline is left unread, so sourceTexts still meets it and counts
    // the line.
    return i < bytes.size() && bytes[i] == quote ? i + 1 : i;
}

}  // namespace

std::vector<PlacedText> sceneFileTexts(const std::string& label, const std::string& bytes) {
    std::vector<PlacedText> texts;
    int number = 0;
    // cut keeps empty lines, which holds `number` in step with the file.
    for (const std::string& line : cut(bytes, "\n")) {
        ++number;
        const size_t first = line.find_first_not_of(" \t");
        // Only a line whose first non-blank characters are "//" is skipped; a "//" later in a
        // line, as inside a value, does not hide the texts there.
        if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;
        for (size_t i = 0; i < line.size();) {
            if (line[i] != '"') {
                ++i;
                continue;
            }
            std::string text;
            // Keys and values are both collected, since nothing here looks at the JSON structure:
            // a line holding "text": "abc" yields two texts.
            i = readQuoted(line, i, '"', &text);
            texts.push_back({placeAt(label, number), text});
        }
    }
    return texts;
}

std::vector<PlacedText> sourceTexts(const std::string& label, const std::string& bytes) {
    std::vector<PlacedText> texts;
    int line = 1;
    // Adds the newlines in [from, to) to `line` and returns the new position. Constructs that can
    // span lines must be skipped through it, or the places of later texts would be too low.
    auto advance = [&](size_t from, size_t to) {
        line +=
            static_cast<int>(std::count(bytes.begin() + static_cast<long>(from),
                                        bytes.begin() + static_cast<long>(std::min(to, bytes.size())), '\n'));
        return to;
    };
    size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '/' && i + 1 < bytes.size() && bytes[i + 1] == '/') {
            const size_t end = bytes.find('\n', i);
            // Stops on the newline rather than after it, so the last branch counts it.
            i = end == std::string::npos ? bytes.size() : end;
        } else if (c == '/' && i + 1 < bytes.size() && bytes[i + 1] == '*') {
            const size_t end = bytes.find("*/", i + 2);
            i = advance(i, end == std::string::npos ? bytes.size() : end + 2);
        } else if (c == '\'' && !(i > 0 && bytes[i - 1] >= '0' && bytes[i - 1] <= '9')) {
            // A character literal (a quote after a digit separates the digits of a number).
            i = readQuoted(bytes, i, '\'', nullptr);
        } else if (c == '"' && i > 0 && bytes[i - 1] == 'R' &&
                   (i < 2 || !isIdentifierByte(bytes[i - 2]) || bytes[i - 2] == '8' || bytes[i - 2] == 'L' ||
                    bytes[i - 2] == 'u' || bytes[i - 2] == 'U')) {
            // A raw string: R"delimiter( ... )delimiter".
            const size_t open = bytes.find('(', i);
            // Without an opening parenthesis the body cannot be located, so reading ends and the
            // texts found so far are returned.
            if (open == std::string::npos) break;
            // For R"x(a)x" the delimiter is x, the closing mark is )x" and the body is a. Quotes
            // and backslashes inside the body are ordinary bytes, which is why readQuoted is not
            // used.
            const std::string close = ")" + bytes.substr(i + 1, open - i - 1) + "\"";
            const size_t end = bytes.find(close, open);
            const size_t stop = end == std::string::npos ? bytes.size() : end;
            // Placed before the line count advances, so a body of several lines is reported at the
            // line where it opens.
            texts.push_back({placeAt(label, line), bytes.substr(open + 1, stop - open - 1)});
            i = advance(i, end == std::string::npos ? bytes.size() : end + close.size());
        } else if (c == '"') {
            std::string text;
            const int start = line;
            i = readQuoted(bytes, i, '"', &text);
            // Adjacent literals that the compiler would join stay separate texts here, each with
            // its own line.
            texts.push_back({placeAt(label, start), text});
        } else {
            if (c == '\n') ++line;
            ++i;
        }
    }
    return texts;
}

std::vector<PlacedText> manifestCaptions(const std::string& label, const std::string& bytes) {
    std::vector<PlacedText> captions;
    const std::string key = "caption=";
    int number = 0;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        start = end + 1;
        ++number;
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            // A "#" counts only at the start of a word; inside one it is kept as text.
            if (i >= line.size() || line[i] == '#') break;
            const size_t word = i;
            std::string text;
            bool inQuotes = false;
            // A blank ends the word only outside quotes, so caption="a b" is read as one word with
            // the text caption=a b.
            while (i < line.size() && (inQuotes || (line[i] != ' ' && line[i] != '\t'))) {
                if (line[i] == '"') {
                    inQuotes = !inQuotes;
                } else if (line[i] == '\\' && inQuotes && i + 1 < line.size()) {
                    // Escapes work only inside quotes; outside them a backslash is kept as it
                    // stands.
                    text += line[++i];
                } else {
                    text += line[i];
                }
                ++i;
            }
            // Compares the raw line, so the key itself must stand unquoted. It then contains
            // neither quote nor backslash, so `text` starts with the same eight bytes and cutting
            // them off leaves just the value.
            if (line.compare(word, key.size(), key) == 0) {
                captions.push_back({placeAt(label, number), text.substr(key.size())});
            }
        }
    }
    return captions;
}

// Entries with `exact` are bound to a line number, so inserting a line above zh.xml:27 means
// changing the entry here too.
const std::vector<Variant>& nameVariants() {
    static const std::vector<Variant> variants = {
        {"庙宇", "神殿", {}, {}},
        {"神庙", "神殿", {}, {}},
        {"铜钱", "银币", {}, {}},
        {"铜币", "银币", {}, {}},
        {"金币", "银币", {}, {}},
        {"贵宾", "VIP", {}, {}},
        {"仙友", "伙伴", {}, {}},
        // A disciple of a sect is a sect rank, and the sect office a player starts with.
        {"弟子", "伙伴", {"杂役弟子", "外门弟子", "内门弟子", "亲传弟子", "宗弟子"}, {{"zh.xml:27", "弟子"}}},
        // The login screens' own texts keep their spelling.
        {"帐号",
         "账号",
         {"请输入帐号", "帐号不能为空", "帐号中不能包含空格", "该帐号已被封",
          "LoginPanel 帐号登录出错拉！被封号啦！ connectServer 结束计时器"},
         {}},
        {"进仙令", "金仙令", {}, {}},
        // The new-function page's own text keeps its spelling.
        {"珍惜装备", "珍稀装备", {"帮助信徒，获得珍惜装备"}, {}},
        {"丁丙全选", "丙丁全选", {}, {}},
    };
    return variants;
}

std::vector<std::string> findVariants(const std::vector<PlacedText>& texts,
                                      const std::vector<Variant>& variants) {
    std::vector<std::string> problems;
    for (const PlacedText& placed : texts) {
        for (const Variant& variant : variants) {
            if (placed.text.find(variant.word) == std::string::npos) continue;
            // Both place and full text must be equal; the same text at another line is still
            // checked.
            bool whole = false;
            for (const PlacedText& exact : variant.exact) {
                whole = whole || (exact.where == placed.where && exact.text == placed.text);
            }
            if (whole) continue;
            // Works on a copy from which the permitted phrases are removed, then looks again.
            // "外门弟子" leaves nothing, while "外门弟子和弟子" leaves "和弟子" and is reported.
            std::string rest = placed.text;
            for (const std::string& inside : variant.inside) {
                // Repeats until the phrase is gone, so a permitted phrase must not be empty: it
                // would be found forever.
                for (size_t found; (found = rest.find(inside)) != std::string::npos;)
                    rest.erase(found, inside.size());
            }
            if (rest.find(variant.word) != std::string::npos) {
                // One problem per text and variant, however often the word occurs, quoting the
                // full original text rather than the reduced copy.
                problems.push_back(placed.where + ": " + inQuotes(placed.text) + " says " + variant.word +
                                   " for " + variant.use);
            }
        }
    }
    return problems;
}

// An entry with a line covers the texts of that line; one with a bare file name covers the whole
// file. A file may be listed for several items, as ccb/LiudaoAward.json is. Line numbers must
// follow the language file when its lines move.
const std::vector<ItemMention>& itemMentions() {
    static const std::vector<ItemMention> mentions = {
        // The duel token.
        {"zh.xml:232", "40125"},
        {"ccb/PVPFightPanel.json", "40125"},
        {"ccb/PVPRuleInfo.json", "40125"},
        // The draw token of the ten-draw.
        {"zh.xml:389", "40023"},
        {"zh.xml:514", "40023"},
        {"ccb/ShilianchouLayer.json", "40023"},
        // The coin.
        {"zh.xml:288", "40001"},
        {"zh.xml:380", "40001"},
        {"zh.xml:479", "40001"},
        {"zh.xml:556", "40001"},
        {"zh.xml:570", "40001"},
        {"ccb/TaskInfo.json", "40001"},
        {"ccb/TaskAttackCell.json", "40001"},
        {"ccb/LiudaoAward.json", "40001"},
        {"ccb/TempleCatchHorse.json", "40001"},
        // The premium currency.
        {"zh.xml:5", "40002"},
        {"zh.xml:270", "40002"},
        {"zh.xml:302", "40002"},
        {"zh.xml:555", "40002"},
        {"ccb/TempleCatchHorse.json", "40002"},
        // Merit.
        {"zh.xml:45", "40003"},
        {"zh.xml:148", "40003"},
        {"zh.xml:516", "40003"},
        {"zh.xml:538", "40003"},
        {"ccb/HuashenPanel.json", "40003"},
        {"ccb/LiudaoAward.json", "40003"},
        // Arena points, spirit stones, the transformation pill and the rename card.
        {"zh.xml:289", "40004"},
        {"ccb/LvUpAwardPanel.json", "40005"},
        {"zh.xml:110", "40019"},
        {"ccb/HuashenPanel.json", "40019"},
        {"zh.xml:283", "40043"},
        {"ccb/BaseInfoChangeName.json", "40043"},
    };
    return mentions;
}

std::vector<std::string> checkItemMentions(const std::vector<PlacedText>& texts,
                                           const std::vector<ItemMention>& mentions,
                                           const std::map<std::string, std::string>& itemNames) {
    std::vector<std::string> problems;
    for (const ItemMention& mention : mentions) {
        const auto item = itemNames.find(mention.itemId);
        // Without a table name there is nothing to look for, so the unknown id is the only problem
        // reported for this mention.
        if (item == itemNames.end()) {
            problems.push_back(mention.where + ": item " + mention.itemId + " is not in the item table");
            continue;
        }
        bool found = false;
        bool named = false;
        for (const PlacedText& placed : texts) {
            // The ":" after the prefix keeps "zh.xml:23" from matching "zh.xml:232", where the
            // next character is "2".
            const bool here = placed.where == mention.where ||
                              (placed.where.size() > mention.where.size() &&
                               placed.where.compare(0, mention.where.size(), mention.where) == 0 &&
                               placed.where[mention.where.size()] == ':');
            if (!here) continue;
            found = true;
            // One text with the name is enough for the place; the others there may say anything.
            named = named || placed.text.find(item->second) != std::string::npos;
        }
        // Kept apart from the unnamed case because it usually points to a stale place in the list
        // rather than to wrong wording.
        if (!found) {
            problems.push_back(mention.where + ": no text");
        } else if (!named) {
            problems.push_back(mention.where + ": does not name item " + mention.itemId + " " +
                               inQuotes(item->second));
        }
    }
    return problems;
}

std::vector<std::string> checkTokenNames(const std::vector<PlacedText>& texts,
                                         const std::map<std::string, std::string>& itemNames) {
    std::set<std::string> names;
    for (const auto& entry : itemNames) names.insert(entry.second);
    std::vector<std::string> problems;
    for (const PlacedText& placed : texts) {
        for (const std::string tail : {"仙令", "贤令"}) {
            // Every character here is three bytes of UTF-8: the one before the tail starts
            // three bytes before it.
            for (size_t found = placed.text.find(tail); found != std::string::npos;
                 found = placed.text.find(tail, found + tail.size())) {
                // A tail at the very start has no character before it, so it forms no token; the
                // check also keeps the subtraction below from wrapping around.
                if (found < 3) continue;
                // Each tail is six bytes, so the token is nine: in "寻仙令" the tail is found at 3
                // and bytes 0 to 8 are taken.
                const std::string token = placed.text.substr(found - 3, 3 + tail.size());
                // The token must equal a full item name; being part of a longer one does not
                // count.
                if (names.count(token) == 0) {
                    problems.push_back(placed.where + ": " + inQuotes(token) +
                                       " is no item of the item table");
                }
            }
        }
    }
    return problems;
}

// Walks the levels from lowest to highest and carries the privileges of the previous one along, so
// rows may arrive in any order.
std::vector<std::string> checkVipLines(const std::vector<VipLevelRow>& rows) {
    // Points into `rows`, which outlives the function, so sorting moves no row data.
    std::vector<const VipLevelRow*> sorted;
    for (const VipLevelRow& row : rows) sorted.push_back(&row);
    std::stable_sort(sorted.begin(), sorted.end(), [](const VipLevelRow* a, const VipLevelRow* b) {
        // Compares as numbers, because as text "10" would come before "2".
        return std::atoi(a->level.c_str()) < std::atoi(b->level.c_str());
    });
    // The order matters: positions 0, 1 and 2 are paired below with stamina, training and arena
    // columns.
    const std::vector<std::string> limitHeads = {"每日可购买体力", "每日可驯马", "竞技场每日积分加"};
    std::vector<std::string> problems;
    // What the previous level grants, including what it took over itself; empty for the lowest
    // level.
    std::set<std::string> below;
    std::string belowLevel;
    for (const VipLevelRow* row : sorted) {
        const std::string where = "XVip.csv level " + row->level + ": ";
        std::vector<std::string> lines;
        bool empty = false;
        // Empty pieces must survive the cut to be reported, so a doubled or trailing "|" is a
        // problem, and so is an empty description.
        for (auto& line : cut(row->description, "|")) {
            if (line.empty()) {
                empty = true;
            } else {
                lines.push_back(std::move(line));
            }
        }
        if (empty) problems.push_back(where + "an empty line in " + inQuotes(row->description));
        if (lines.size() > 5) {
            problems.push_back(where + std::to_string(lines.size()) + " lines, a VIP row shows five");
        }

        std::vector<std::string> limits = {limitHeads[0] + row->staminaPurchases + "次",
                                           limitHeads[1] + row->horseTrainings + "次"};
        // A text comparison: exactly "0" means that no arena line is expected.
        if (row->arenaPoints != "0") limits.push_back(limitHeads[2] + row->arenaPoints);
        size_t next = 0;
        for (const std::string& limit : limits) {
            if (next >= lines.size()) {
                problems.push_back(where + "no line " + inQuotes(limit));
            } else if (lines[next] != limit) {
                problems.push_back(where + "line " + std::to_string(next + 1) + " " + inQuotes(lines[next]) +
                                   " is not " + inQuotes(limit));
            }
            // Advances even when the line is missing or wrong, so each limit is compared with its
            // own position. `next` may end up beyond the last line, in which case the privilege
            // loop does not run.
            ++next;
        }

        std::set<std::string> privileges;
        bool keeps = false;
        const std::string keepHead = "享有VIP";
        const std::string keepTail = "全部特权";
        for (size_t k = next; k < lines.size(); ++k) {
            const std::string& line = lines[k];
            const std::string number = std::to_string(k + 1);
            // The size test guards the subtraction that locates the tail. Head and tail cannot
            // overlap, as one ends in "P" and the other begins with "全", so the level cut out
            // below has a valid length.
            const bool keepLine = line.compare(0, keepHead.size(), keepHead) == 0 &&
                                  line.size() > keepTail.size() &&
                                  line.compare(line.size() - keepTail.size(), keepTail.size(), keepTail) == 0;
            if (keepLine) {
                const std::string level =
                    line.substr(keepHead.size(), line.size() - keepHead.size() - keepTail.size());
                if (k + 1 != lines.size()) {
                    problems.push_back(where + "line " + number + " " + inQuotes(line) + " is not the last");
                } else if (belowLevel.empty() || level != belowLevel) {
                    problems.push_back(where + inQuotes(line) + " keeps a level that is not the one below");
                } else {
                    keeps = true;
                }
                continue;
            }
            bool limitLine = false;
            for (const std::string& head : limitHeads)
                limitLine = limitLine || line.compare(0, head.size(), head) == 0;
            // Catches a repeated limit, and also an arena line in a row whose arena column is "0".
            if (limitLine) {
                problems.push_back(where + "line " + number + " " + inQuotes(line) +
                                   " is a limit out of its place");
            } else if (!privileges.insert(line).second) {
                problems.push_back(where + inQuotes(line) + " twice");
            }
        }
        // If level 1 has A and level 2 adds B with a valid keep line, level 2 carries A and B, and
        // level 3 is measured against both. Without a valid keep line, the earlier privileges must
        // be repeated word for word.
        if (keeps) privileges.insert(below.begin(), below.end());
        for (const std::string& privilege : below) {
            if (privileges.count(privilege) == 0) {
                problems.push_back(where + "drops " + inQuotes(privilege) + " of VIP" + belowLevel);
            }
        }
        below = std::move(privileges);
        belowLevel = row->level;
    }
    return problems;
}

std::vector<std::string> checkRelations(const std::vector<CompanionRelations>& companions) {
    std::vector<std::string> problems;
    // Ordered by id, and a repeated id keeps the name of its last row.
    std::map<std::string, std::string> nameOf;  // id -> companion name
    for (const CompanionRelations& companion : companions) nameOf[companion.id] = companion.name;
    // The longest names are taken out first, so a name inside a longer one is not found there.
    std::vector<std::pair<std::string, std::string>> byLength;  // name, id
    for (const auto& [id, name] : nameOf) {
        // An empty name would match at every position and keep namedIn from ending.
        if (!name.empty()) byLength.emplace_back(name, id);
    }
    std::stable_sort(byLength.begin(), byLength.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    // Takes the text by value because it consumes it. Each hit is replaced by "|" rather than
    // erased, so the parts on either side cannot close up into another name.
    auto namedIn = [&](std::string text) {
        std::set<std::string> ids;
        for (const auto& [name, id] : byLength) {
            for (size_t found; (found = text.find(name)) != std::string::npos;) {
                ids.insert(id);
                text.replace(found, name.size(), "|");
            }
        }
        return ids;
    };
    // Shows an id itself when no companion has it, so the message stays readable for a broken
    // demand.
    auto nameList = [&](const std::vector<std::string>& ids) {
        std::string out;
        for (const std::string& id : ids) {
            const auto found = nameOf.find(id);
            out += (out.empty() ? "" : "/") + (found == nameOf.end() ? id : found->second);
        }
        return out;
    };

    std::map<std::string, std::string> firstUse;  // relation name -> where
    for (const CompanionRelations& companion : companions) {
        for (size_t k = 0; k < 6; ++k) {
            const std::string& name = companion.names[k];
            if (name.empty() || name == "0") continue;
            const std::string where = "XNpc.csv " + companion.id + " relation " + std::to_string(k + 1);
            // emplace leaves an existing entry alone, so later duplicates all refer to the first
            // use. The map spans all companions, so a name repeated within one companion is caught
            // as well.
            const auto used = firstUse.emplace(name, where);
            if (!used.second)
                problems.push_back(where + ": " + inQuotes(name) + " is also " + used.first->second);

            const std::string& text = companion.texts[k];
            const std::set<std::string> named = namedIn(text);
            // Demands are ignored for such a relation; its text only has to stay free of companion
            // names, the companion's own included.
            if (companion.types[k] != "1") {
                for (const std::string& id : named) {
                    problems.push_back(where + ": " + inQuotes(text) + " names " + nameOf[id] +
                                       " but needs no companion");
                }
                continue;
            }
            std::set<std::string> needed;
            // The bytes are the full-width comma in UTF-8. "1:2，3" gives the groups 1 or 2, and 3:
            // the text must name at least one of the first two and also companion 3.
            for (const std::string& group : cutNonEmpty(companion.demands[k], "\xEF\xBC\x8C")) {
                const std::vector<std::string> ids = cutNonEmpty(group, ":");
                bool one = false;
                for (const std::string& id : ids) {
                    if (nameOf.count(id) == 0) problems.push_back(where + ": needs " + id + ", no companion");
                    // Gathers the ids of all groups, so naming both alternatives of one group is
                    // accepted by the check after this loop. With empty demands the set stays
                    // empty and any companion named is a problem.
                    needed.insert(id);
                    one = one || named.count(id) != 0;
                }
                if (!one)
                    problems.push_back(where + ": " + inQuotes(text) + " names none of " + nameList(ids));
            }
            for (const std::string& id : named) {
                if (needed.count(id) == 0) {
                    problems.push_back(where + ": " + inQuotes(text) + " names " + nameOf[id] +
                                       ", whom the relation does not need");
                }
            }
        }
    }
    return problems;
}

}  // namespace configtest
