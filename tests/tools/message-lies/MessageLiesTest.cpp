// The message rewriter of the lying server and the fuzz targets: each lie lands in every field
// of its kind at any depth, in the form the runtime itself writes (an int32 field carrying the
// low 32 bits), and nowhere else; what the schema does not declare is kept byte for byte;
// bodies that are not a message come back unchanged; lists grow to the cap and no further; and
// the generated field table agrees with the compiled classes on every message of the catalogue.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolCatalogue.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "tools/message-lies/MessageFields.h"
#include "tools/message-lies/MessageLies.h"

namespace messagelies_test {
namespace {

namespace qp = Q7::Protocol;
using messagelies::Lie;
using messagelies::Rewrite;

constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

std::string serialized(const google::protobuf::MessageLite& message) {
    std::string out;
    EXPECT_TRUE(message.SerializeToString(&out));
    return out;
}

std::string lyingBody(const std::string& type, const std::string& body, const Lie& lie) {
    std::string out;
    EXPECT_EQ(messagelies::rewrite(type, body, lie, &out), Rewrite::Done) << type;
    return out;
}

Lie wholeLie(int64_t value) {
    Lie lie;
    lie.whole = value;
    return lie;
}

// A ranking of two rows: int32, int64, double, string and bool fields, a list of records.
// `whole32`, `whole64`, `real` and `text` replace the figures of their kind when given.
struct Figures {
    const int32_t* whole32 = nullptr;
    const int64_t* whole64 = nullptr;
    const double* real = nullptr;
    const std::string* text = nullptr;
};

qp::TempleRanks ranking(const Figures& f = Figures()) {
    auto i32 = [&f](int32_t v) { return f.whole32 ? *f.whole32 : v; };
    auto i64 = [&f](int64_t v) { return f.whole64 ? *f.whole64 : v; };
    auto dbl = [&f](double v) { return f.real ? *f.real : v; };
    auto txt = [&f](const char* v) { return f.text ? *f.text : std::string(v); };
    qp::TempleRanks ranks;
    const char* names[] = {"青鸾", "石破天"};
    for (int i = 0; i < 2; ++i) {
        qp::TempleRankData* row = ranks.add_list();
        row->set_id(i64(70001 + i));
        row->set_name(txt(names[i]));
        row->set_believer(i32(12000 - 3000 * i));
        row->set_rank(i32(i + 1));
        row->set_factor(dbl(1.25 + i));
        row->set_templelevel(i32(3));
    }
    ranks.set_remainingseconds(i32(3600));
    ranks.set_addbeliever(i32(-40));
    ranks.set_awardstr(txt("7:40002:5"));
    ranks.set_hastakenaward(true);
    ranks.set_awardbelievernum(i32(300));
    ranks.set_yesterdaytemplerank(i32(2));
    return ranks;
}

// A mail box: enums and booleans beside the figures and texts.
qp::GetMails mailBox(int mails, const Figures& f = Figures()) {
    qp::GetMails box;
    for (int i = 0; i < mails; ++i) {
        qp::Mail* mail = box.add_maillist();
        mail->set_id(f.whole64 ? *f.whole64 : 9001 + i);
        mail->set_receiverid(f.whole64 ? *f.whole64 : 4);
        mail->set_senderid(f.whole64 ? *f.whole64 : 30001);
        mail->set_receivername(f.text ? *f.text : "云中鹤");
        mail->set_sendername(f.text ? *f.text : std::string("sender ") + std::to_string(i));
        mail->set_status(qp::MAIL_STATUS_1);
        mail->set_type(qp::MAIL_TYPE_3);
        mail->set_sendtime(f.whole32 ? *f.whole32 : 1700000000 - 86400 * i);
        mail->set_subject(f.text ? *f.text : std::string(i + 1, 'x'));
        mail->set_content(f.text ? *f.text : "content");
        mail->set_hasattachment(i % 2 == 0);
        mail->set_friendadded(true);
    }
    return box;
}

TEST(MessageLies, EachWholeNumberLieReachesEveryInt32AndInt64FieldAsTheWireWouldCarryIt) {
    const struct {
        const char* name;
        int64_t lie;
        int32_t asInt32;  // what an int32 field carries: the low 32 bits
    } rows[] = {
        {"INT32_MIN", kInt32Min, kInt32Min},   {"INT32_MAX", kInt32Max, kInt32Max},
        {"INT64_MIN", kInt64Min, 0},           {"INT64_MAX", kInt64Max, -1},
        {"-1", -1, -1},                        {"0", 0, 0},
        {"10^15", 1000000000000000, -1530494976},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Figures figures;
        figures.whole32 = &row.asInt32;
        figures.whole64 = &row.lie;
        // Byte for byte what the runtime writes for the lying message: negative int32 fields
        // sign-extended to ten bytes, doubles, texts, booleans and enums untouched.
        EXPECT_EQ(lyingBody("Q7.Protocol.TempleRanks", serialized(ranking()), wholeLie(row.lie)),
                  serialized(ranking(figures)));
        EXPECT_EQ(lyingBody("GetMails", serialized(mailBox(3)), wholeLie(row.lie)), serialized(mailBox(3, figures)));
    }
}

TEST(MessageLies, FloatingPointAndTextLiesReachTheirFieldsOnly) {
    const double reals[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), 1e300};
    for (double real : reals) {
        SCOPED_TRACE(real);
        Lie lie;
        lie.real = real;
        Figures figures;
        figures.real = &real;
        EXPECT_EQ(lyingBody("TempleRanks", serialized(ranking()), lie), serialized(ranking(figures)));
        // A message without a double is left as it was.
        EXPECT_EQ(lyingBody("GetMails", serialized(mailBox(2)), lie), serialized(mailBox(2)));
    }
    const messagelies::TextLie texts[] = {messagelies::TextLie::Empty, messagelies::TextLie::Invalid,
                                          messagelies::TextLie::Cjk, messagelies::TextLie::Long64k};
    for (messagelies::TextLie kind : texts) {
        const std::string text = messagelies::lieText(kind);
        SCOPED_TRACE(text.size());
        Lie lie;
        lie.text = text;
        Figures figures;
        figures.text = &text;
        EXPECT_EQ(lyingBody("TempleRanks", serialized(ranking()), lie), serialized(ranking(figures)));
        EXPECT_EQ(lyingBody("GetMails", serialized(mailBox(2)), lie), serialized(mailBox(2, figures)));
    }
    // The three at once.
    Lie all;
    all.whole = kInt32Min;
    all.real = 1e300;
    all.text = "";
    const int32_t w32 = kInt32Min;
    const int64_t w64 = kInt32Min;
    const double real = 1e300;
    const std::string text;
    Figures figures;
    figures.whole32 = &w32;
    figures.whole64 = &w64;
    figures.real = &real;
    figures.text = &text;
    EXPECT_EQ(lyingBody("TempleRanks", serialized(ranking()), all), serialized(ranking(figures)));
}

qp::BattleActionResult action(int depth) {
    qp::BattleActionResult result;
    result.set_leaderid(1);
    result.set_actorid(2 + depth);
    result.set_action(qp::BATTLE_ACTION_TYPE_HIT);
    result.set_value(-300);
    if (depth > 0) *result.add_consequence() = action(depth - 1);
    return result;
}

TEST(MessageLies, RecordsLieAtEveryDepthAndTheRuntimesNestingLimitHolds) {
    // Three levels of consequences: every id and value lies, every action kind stays.
    qp::BattleActionResult lying;
    ASSERT_TRUE(lying.ParseFromString(
        lyingBody("BattleActionResult", serialized(action(3)), wholeLie(kInt64Min))));
    const qp::BattleActionResult* level = &lying;
    for (int depth = 3; depth >= 0; --depth) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(level->leaderid(), kInt64Min);
        EXPECT_EQ(level->actorid(), kInt64Min);
        EXPECT_EQ(level->value(), kInt64Min);
        EXPECT_EQ(level->action(), qp::BATTLE_ACTION_TYPE_HIT);
        ASSERT_EQ(level->consequence_size(), depth > 0 ? 1 : 0);
        if (depth > 0) level = &level->consequence(0);
    }
    // Records nested as deeply as the runtime reads are rewritten; one level more is refused,
    // as the runtime refuses it.
    for (int depth = 98; depth <= 102; ++depth) {
        SCOPED_TRACE(depth);
        const std::string body = serialized(action(depth));
        qp::BattleActionResult parsed;
        const bool runtimeReads = q7proto::parse(body.data(), body.size(), &parsed) == q7proto::ParseResult::Ok;
        std::string out;
        const Rewrite result = messagelies::rewrite("BattleActionResult", body, wholeLie(-1), &out);
        EXPECT_EQ(result == Rewrite::Done, runtimeReads);
        if (result != Rewrite::Done) EXPECT_EQ(out, body);
    }
}

TEST(MessageLies, PackedListsLieElementByElementAndUndeclaredFieldsAreKept) {
    // horsetypeids packed (1, 2, 300), captured packed (true, false), nextrefresh 7.
    const std::string packed("\x0a\x04\x01\x02\xac\x02\x12\x02\x01\x00\x18\x07", 12);
    qp::CurrentHorses horses;
    ASSERT_TRUE(horses.ParseFromString(lyingBody("CurrentHorses", packed, wholeLie(kInt64Min))));
    ASSERT_EQ(horses.horsetypeids_size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(horses.horsetypeids(i), kInt64Min);
    ASSERT_EQ(horses.captured_size(), 2);
    EXPECT_TRUE(horses.captured(0));
    EXPECT_FALSE(horses.captured(1));
    EXPECT_EQ(horses.nextrefresh(), 0);
    // Still packed: one length-delimited field 1 of three ten-byte varints.
    const std::string out = lyingBody("CurrentHorses", packed, wholeLie(kInt64Min));
    EXPECT_EQ(out.substr(0, 2), std::string("\x0a\x1e", 2));

    // After the declared fields: an undeclared number, a declared int32 in the wrong wire
    // type and a declared text as a varint.  They go out as they came, in place.
    const std::string strays("\x98\x06\x05\x12\x02" "ab" "\x20\x09", 9);
    const std::string body = serialized(ranking()) + strays;
    const int32_t w32 = -1;
    const int64_t w64 = -1;
    const std::string text = "?";
    Figures figures;
    figures.whole32 = &w32;
    figures.whole64 = &w64;
    figures.text = &text;
    Lie lie = wholeLie(-1);
    lie.text = "?";
    EXPECT_EQ(lyingBody("TempleRanks", body, lie), serialized(ranking(figures)) + strays);
}

TEST(MessageLies, ABodyThatIsNotAMessageOrOfAnUnknownTypeComesBackUnchanged) {
    const std::string whole = serialized(ranking());
    const struct {
        const char* name;
        std::string type;
        std::string body;
        Rewrite result;
    } cases[] = {
        {"cut short", "TempleRanks", whole.substr(0, whole.size() - 1), Rewrite::NotWireForm},
        {"a tag 0", "TempleRanks", std::string("\x00\x01", 2), Rewrite::NotWireForm},
        {"a group", "TempleRanks", std::string("\x0b\x0c", 2), Rewrite::NotWireForm},
        {"a varint of eleven bytes", "TempleRanks", std::string("\x10") + std::string(10, '\xff') + "\x01",
         Rewrite::NotWireForm},
        {"a length past the end", "TempleRanks", std::string("\x22\x05" "ab", 4), Rewrite::NotWireForm},
        {"a record cut short inside", "TempleRanks", std::string("\x0a\x02\x08\x80", 4), Rewrite::NotWireForm},
        {"a packed list cut short", "CurrentHorses", std::string("\x0a\x02\x01\x80", 4), Rewrite::NotWireForm},
        {"no such message", "Q7.Protocol.NoSuchMessage", whole, Rewrite::UnknownType},
        {"another package", "Other.TempleRanks", whole, Rewrite::UnknownType},
        {"an empty body", "TempleRanks", "", Rewrite::Done},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lie lie = wholeLie(kInt32Min);
        lie.real = 1e300;
        std::string out = "stale";
        EXPECT_EQ(messagelies::rewrite(c.type, c.body, lie, &out), c.result);
        if (c.result != Rewrite::Done) EXPECT_EQ(out, c.body);
    }
    // A single double field (LevelUpMagic's attack, field 11) sent length-delimited is no
    // packed list: it stays as it came.
    const std::string oddDouble("\x5a\x07" "1234567", 9);
    std::string out;
    Lie real;
    real.real = 0.5;
    EXPECT_EQ(messagelies::rewrite("LevelUpMagic", oddDouble, real, &out), Rewrite::Done);
    EXPECT_EQ(out, oddDouble);
}

TEST(MessageLies, TheFirstListOfRecordsGrowsToTheCapAndNoFurther) {
    const qp::GetMails box = mailBox(2);
    const std::string body = serialized(box);
    const std::string first = serialized(box.maillist(0));
    const std::string second = serialized(box.maillist(1));
    // Each element on the wire: tag, length, record.
    const size_t firstBytes = 2 + first.size();
    const size_t secondBytes = 2 + second.size();
    const size_t caps[] = {body.size() - 1, body.size(), body.size() + firstBytes - 1, body.size() + firstBytes,
                           body.size() + firstBytes + secondBytes + firstBytes + 3, 1000};
    for (size_t cap : caps) {
        SCOPED_TRACE(cap);
        Lie lie;
        lie.fillListTo = cap;
        const std::string out = lyingBody("GetMails", body, lie);
        // Whole copies, in turn, while they fit.
        size_t expected = body.size();
        for (int next = 0; cap >= expected + (next % 2 == 0 ? firstBytes : secondBytes); ++next) {
            expected += next % 2 == 0 ? firstBytes : secondBytes;
        }
        EXPECT_EQ(out.size(), std::max(expected, body.size()));
        qp::GetMails grown;
        ASSERT_TRUE(grown.ParseFromString(out));
        for (int i = 0; i < grown.maillist_size(); ++i) EXPECT_EQ(grown.maillist(i).id(), 9001 + i % 2) << i;
    }

    // At the client's cap: read whole by the client's parser.
    Lie cap;
    cap.fillListTo = q7proto::kMaxBodyBytes;
    cap.whole = kInt32Min;
    const std::string full = lyingBody("GetMails", body, cap);
    EXPECT_LE(full.size(), q7proto::kMaxBodyBytes);
    EXPECT_GT(full.size() + 200, q7proto::kMaxBodyBytes);  // no room for one more lying mail
    qp::GetMails read;
    ASSERT_EQ(q7proto::parse(full.data(), full.size(), &read), q7proto::ParseResult::Ok);
    EXPECT_GT(read.maillist_size(), 40000);
    EXPECT_EQ(read.maillist(read.maillist_size() - 1).sendtime(), kInt32Min);  // the copies lie too

    // Only the first list of the body grows, whichever field it is.
    qp::SendGhostResult friends;
    for (int i = 0; i < 2; ++i) {
        qp::Others* other = friends.add_friendlist();
        other->set_id(30001 + i);
        other->set_name("friend");
        other->set_level(40);
        other->set_rank(0);
    }
    qp::SendGhostResult sentGhosts;
    sentGhosts.set_error(qp::SEND_GHOST_RESULT_ERROR_NONE);
    qp::MySentGhost* sent = sentGhosts.add_list();
    sent->set_targetid(5);
    sent->set_success(true);
    sent->set_finished(false);
    Lie small;
    small.fillListTo = 4096;
    const struct {
        const char* name;
        std::string body;
        bool ghostsGrow;
    } orders[] = {
        {"the sent ghosts first (number order)", serialized(sentGhosts) + friends.SerializePartialAsString(), true},
        {"the friends first", friends.SerializePartialAsString() + serialized(sentGhosts), false},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        qp::SendGhostResult grown;
        ASSERT_TRUE(grown.ParseFromString(lyingBody("SendGhostResult", order.body, small)));
        EXPECT_EQ(grown.list_size() > 1, order.ghostsGrow);
        EXPECT_EQ(grown.friendlist_size() > 2, !order.ghostsGrow);
        EXPECT_GT(grown.ByteSizeLong(), 4000u);
    }

    // No list of records, or an empty one: nothing grows.
    Lie fillOnly;
    fillOnly.fillListTo = q7proto::kMaxBodyBytes;
    EXPECT_EQ(lyingBody("GetMails", serialized(mailBox(0)), fillOnly), serialized(mailBox(0)));
    const std::string horses("\x08\x01\x18\x07", 4);
    EXPECT_EQ(lyingBody("CurrentHorses", horses, fillOnly), horses);
}

TEST(MessageLies, AByteSelectsTheFuzzTargetsLies) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        uint8_t byte;
        bool hasWhole;
        int64_t whole;
        bool hasReal;
        double real;
        int text;  // -1 none, else the TextLie
    } rows[] = {
        {0x00, false, 0, false, 0, -1},
        {0x01, true, kInt32Min, false, 0, -1},
        {0x02, true, kInt32Max, false, 0, -1},
        {0x03, true, kInt64Min, false, 0, -1},
        {0x04, true, kInt64Max, false, 0, -1},
        {0x05, true, -1, false, 0, -1},
        {0x06, true, 0, false, 0, -1},
        {0x07, true, 1000000000000000, false, 0, -1},
        {0x08, false, 0, true, nan, -1},
        {0x10, false, 0, true, inf, -1},
        {0x18, false, 0, true, -inf, -1},
        {0x20, false, 0, true, 1e300, -1},
        {0x28, false, 0, true, -1e300, -1},
        {0x30, false, 0, true, 2147483648.0, -1},
        {0x38, false, 0, true, 1e19, -1},
        {0x40, false, 0, false, 0, static_cast<int>(messagelies::TextLie::Empty)},
        {0x80, false, 0, false, 0, static_cast<int>(messagelies::TextLie::Invalid)},
        {0xC0, false, 0, false, 0, static_cast<int>(messagelies::TextLie::Cjk)},
        {0xFF, true, 1000000000000000, true, 1e19, static_cast<int>(messagelies::TextLie::Cjk)},
        {0x49, true, kInt32Min, true, nan, static_cast<int>(messagelies::TextLie::Empty)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.byte));
        const Lie lie = messagelies::lieOfByte(row.byte);
        ASSERT_EQ(lie.whole.has_value(), row.hasWhole);
        if (row.hasWhole) EXPECT_EQ(*lie.whole, row.whole);
        ASSERT_EQ(lie.real.has_value(), row.hasReal);
        if (row.hasReal) {
            if (std::isnan(row.real)) {
                EXPECT_TRUE(std::isnan(*lie.real));
            } else {
                EXPECT_EQ(*lie.real, row.real);
            }
        }
        ASSERT_EQ(lie.text.has_value(), row.text >= 0);
        if (row.text >= 0) EXPECT_EQ(*lie.text, messagelies::lieText(static_cast<messagelies::TextLie>(row.text)));
        EXPECT_EQ(lie.fillListTo, 0u);
        EXPECT_EQ(lie.empty(), row.byte == 0);
    }
}

// The code points of strict UTF-8, or false.
bool decodeUtf8(const std::string& text, std::vector<uint32_t>* out) {
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<uint8_t>(text[i]);
        size_t n = 0;
        uint32_t c = 0;
        if (b < 0x80) {
            n = 1, c = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            n = 2, c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 3, c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 4, c = b & 0x07;
        } else {
            return false;
        }
        if (i + n > text.size()) return false;
        for (size_t k = 1; k < n; ++k) {
            const auto t = static_cast<uint8_t>(text[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = (c << 6) | (t & 0x3F);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[n] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
        out->push_back(c);
        i += n;
    }
    return true;
}

TEST(MessageLies, TheTextsAreWhatTheirNamesSay) {
    EXPECT_EQ(messagelies::lieText(messagelies::TextLie::Empty), "");

    const std::string invalid = messagelies::lieText(messagelies::TextLie::Invalid);
    std::vector<uint32_t> points;
    EXPECT_FALSE(decodeUtf8(invalid, &points));
    EXPECT_NE(invalid.find("%n"), std::string::npos);
    EXPECT_NE(invalid.find("%s"), std::string::npos);
    EXPECT_NE(invalid.find('\0'), std::string::npos);

    const std::string cjk = messagelies::lieText(messagelies::TextLie::Cjk);
    points.clear();
    ASSERT_TRUE(decodeUtf8(cjk, &points));
    ASSERT_EQ(points.size(), 1000u);
    for (uint32_t c : points) {
        EXPECT_GE(c, 0x4E00u);
        EXPECT_LE(c, 0x9FA5u);
    }
    EXPECT_GT(std::set<uint32_t>(points.begin(), points.end()).size(), 900u);

    const std::string long64k = messagelies::lieText(messagelies::TextLie::Long64k);
    EXPECT_EQ(long64k.size(), 65536u);
    points.clear();
    EXPECT_TRUE(decodeUtf8(long64k, &points));
    EXPECT_NE(long64k.find(' '), std::string::npos);  // words a label may wrap at
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every built message of the catalogue, from its seed with every field set (the protocol's
// generated fuzz seeds): under each lie, the body parses whole as its class and is exactly what
// the runtime writes back for what it read, so the table's kind of every field is the class's.
TEST(MessageLies, TheFieldTableAgreesWithEveryCompiledClass) {
    std::vector<Lie> lies = {wholeLie(kInt64Min), wholeLie(1000000000000000), wholeLie(kInt32Min)};
    Lie real;
    real.real = std::numeric_limits<double>::quiet_NaN();
    Lie text;
    text.text = messagelies::lieText(messagelies::TextLie::Invalid);
    lies.push_back(real);
    lies.push_back(text);
    const q7proto::CatalogueEntry* entries = q7proto::catalogueEntries();
    size_t checked = 0;
    size_t changed = 0;
    for (size_t i = 0; i < q7proto::catalogueSize(); ++i) {
        const q7proto::CatalogueEntry& entry = entries[i];
        if (entry.create == nullptr) continue;
        SCOPED_TRACE(entry.name);
        char file[128];
        std::snprintf(file, sizeof file, "%s/fuzz/corpus/proto_parse_fuzz/%03d_%s", ENGINE_SOURCE_DIR, entry.position,
                      entry.name);
        const std::string seed = readFile(file);
        ASSERT_GE(seed.size(), 2u) << file;
        const std::string body = seed.substr(2);
        for (const Lie& lie : lies) {
            std::string out;
            ASSERT_EQ(messagelies::rewrite(entry.name, body, lie, &out), Rewrite::Done);
            std::unique_ptr<google::protobuf::MessageLite> message(entry.create());
            ASSERT_EQ(q7proto::parse(out.data(), out.size(), message.get()), q7proto::ParseResult::Ok);
            EXPECT_EQ(serialized(*message), out);
            changed += out != body;
        }
        ++checked;
    }
    EXPECT_GT(checked, 300u);
    EXPECT_GT(changed, checked);
}

}  // namespace
}  // namespace messagelies_test
