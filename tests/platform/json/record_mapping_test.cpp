/*
 * Checks the mapping between registered C++ records and JSON text in both directions. The fixture
 * registers an enum and two record types once, and ToJson and ParseRecord then work from those
 * registered fields. Reading starts from a default record and overwrites only what the text
 * supplies, but a value of the wrong kind rejects the whole record with the path to it. Empty text
 * yields no record, which differs from malformed text, which throws.
 */
#include "platform/json/record_mapping.h"

#include <gtest/gtest.h>

#include "platform/core/error.h"
#include "platform/math/curve.h"
#include "platform/math/vector.h"
#include "platform/reflect/registration.h"
#include "platform/register_types.h"

namespace platform {
namespace {

enum class Rank : int32_t { Player, Staff };

struct Message {
    std::string body;
    Rank from = Rank::Player;
};

// Covers one kind of member per field. The defaults matter: scale starts at one rather than zero,
// so a test can tell a member left alone from one that was reset.
struct Ticket {
    int64_t role_id = 0;
    int32_t server_id = 0;
    bool open = false;
    float weight = 0;
    std::optional<std::string> title;
    std::optional<std::vector<Message>> messages;
    Vector3 scale = Vector3::kOne;
    std::shared_ptr<Ticket> next;
    Ref<Object> view;
    int32_t retries = 0;
};

class RecordMapping : public testing::Test {
protected:
    RecordMapping() {
        RegisterTypes();
        // The fixture is constructed anew for each test but the module outlives it, so only the
        // first construction registers the types.
        if (Module::Find("record_mapping_test")) return;
        Module& module = Module::Create("record_mapping_test");
        RegisterEnum<Rank>(module, "Rank", {{"Player", Rank::Player}, {"Staff", Rank::Staff}});
        RegisterClass<Message>(module, "Message").Field("body", &Message::body).Field("from", &Message::from);
        RegisterClass<Ticket>(module, "Ticket")
            .Field("role_id", &Ticket::role_id)
            .Field("server_id", &Ticket::server_id)
            .Field("open", &Ticket::open)
            .Field("weight", &Ticket::weight)
            .Field("title", &Ticket::title)
            .Field("messages", &Ticket::messages)
            .Field("scale", &Ticket::scale)
            .Field("next", &Ticket::next)
            .Field("view", &Ticket::view)
            .Field("retries", &Ticket::retries, kTransient);
    }
};

TEST_F(RecordMapping, StoredMembersAreWrittenInOrderAndReadBack) {
    // Optionals without a value are written as an empty text and an empty list, but a null pointer
    // as null. The view and the transient retries do not appear at all.
    EXPECT_EQ(ToJson(Ticket()).ToString(),
              R"({"role_id":0,"server_id":0,"open":false,"weight":0.0,"title":"","messages":[],)"
              R"("scale":{"x":1.0,"y":1.0,"z":1.0},"next":null})");

    // The role_id is 2^53 + 1, which would lose its last unit if it went through a double.
    const std::string text = R"({"role_id":9007199254740993,"server_id":-2,"open":true,"weight":0.1,"title":"Lỗi",)"
                             R"("messages":[{"body":"a","from":1}],"scale":{"x":2.0,"y":3.0,"z":4.0},"next":null})";
    const Ticket ticket = *ParseRecord<Ticket>(text);
    EXPECT_EQ(ticket.role_id, (int64_t{1} << 53) + 1);
    EXPECT_EQ(ToJson(ticket).ToString(), text);
    // The keys come in descending time and one omits its value; halfway between 0 and 4 the curve
    // gives 2.
    EXPECT_EQ(ParseRecord<Curve>(R"({"keys":[{"time":1,"value":4},{"time":0}]})")->Evaluate(0.5f), 2);
}

TEST_F(RecordMapping, MissingNullAndUnknownKeysLeaveTheMemberAsItWas) {
    // The transient retries is ignored even when the text has it. A scale with only y keeps x and
    // z at 1, and a null list element becomes a default Message instead of being dropped. An enum
    // may come by name or by number.
    const Ticket ticket = *ParseRecord<Ticket>(
        R"({"extra":1,"retries":5,"role_id":12,"server_id":null,"open":null,"weight":2,"scale":{"y":5},)"
        R"("next":{"messages":[null,{"from":"Staff","body":"8"},{"from":0}]}})");
    EXPECT_EQ(ticket.role_id, 12);
    EXPECT_EQ(ticket.server_id, 0);
    EXPECT_EQ(ticket.retries, 0);
    EXPECT_EQ(ticket.weight, 2);
    EXPECT_FALSE(ticket.title || ticket.messages);
    EXPECT_EQ(ticket.scale, Vector3(1, 5, 1));
    EXPECT_EQ(ToJson(*ticket.next)["messages"].ToString(),
              R"([{"body":"","from":0},{"body":"8","from":1},{"body":"","from":0}])");
    // An empty list counts as present, unlike an absent one.
    EXPECT_TRUE(ParseRecord<Ticket>(R"({"messages":[]})")->messages.has_value());
}

// A server that sends a number where a text belongs, or a text where a list belongs, sends no record at all.
TEST_F(RecordMapping, AValueOfAnotherKindMakesTheRecordUnreadable) {
    // Each fault is the start of the message: the path to the bad value, with list indexes and
    // nested members. 2147483648 is one above INT32_MAX, so it is refused rather than wrapped.
    const struct {
        const char* json;
        const char* fault;
    } cases[] = {
        {R"({"title":true})", "title: Expected"},
        {R"({"title":123})", "title: Expected"},
        {R"({"role_id":"12"})", "role_id: Expected"},
        {R"({"role_id":1.5})", "role_id: Expected"},
        {R"({"server_id":2147483648})", "server_id: Expected"},
        {R"({"server_id":"abc"})", "server_id: Expected"},
        {R"({"open":1})", "open: Expected"},
        {R"({"weight":"0.5"})", "weight: Expected"},
        {R"({"messages":"nope"})", "messages: Expected"},
        {R"({"messages":[7]})", "messages[0]: Expected"},
        {R"({"messages":[{"body":8}]})", "messages[0].body: Expected"},
        {R"({"messages":[{"from":"Admin"}]})", "messages[0].from: Expected"},
        {R"({"scale":[1,2]})", "scale: Expected"},
        {R"({"next":{"title":{}}})", "next.title: Expected"},
    };
    for (const auto& [json, fault] : cases) {
        try {
            ParseRecord<Ticket>(json);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << json;
        } catch (const FormatError& error) {
            EXPECT_TRUE(std::string_view(error.what()).starts_with(fault)) << json << ": " << error.what();
        }
    }
}

TEST_F(RecordMapping, BadTextAndCyclesAreErrors) {
    EXPECT_FALSE(ParseRecord<Ticket>(""));
    for (const char* text : {"[]", "null", "{", "<html>"}) EXPECT_THROW(ParseRecord<Ticket>(text), FormatError) << text;
    // The pair type was never registered, so there are no fields to write.
    EXPECT_THROW(ToJson(std::pair(1, 2)), ArgumentError);

    const auto loop = std::make_shared<Ticket>();
    loop->next = loop;
    EXPECT_THROW(ToJson(*loop), InvalidOperationError);
    // Breaks the ring; a shared_ptr that leads back to its own object would never free it.
    loop->next = nullptr;
}

}  // namespace
}  // namespace platform
