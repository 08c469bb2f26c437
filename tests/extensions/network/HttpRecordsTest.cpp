/*
 * Checks the request and response records on their own, with no transfer made: starting values,
 * copying of what the caller passes in, and reference counting between target, request and
 * response. The tests make objects with new and give them back with release, reading retainCount
 * in between to see who else holds one. The request holds its callback target and the response
 * holds its request, so a target lives at least as long as its registration and a request at least
 * as long as its response.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/CCObject.h"
#include "engine/support/CCAssert.h"
#include "extensions/network/HttpRequest.h"
#include "extensions/network/HttpResponse.h"
#include "tests/support/TestSupport.h"

using engine::CCObject;
using engine::extension::CCHttpClient;
using engine::extension::CCHttpRequest;
using engine::extension::CCHttpResponse;

namespace {

// Callback target whose two empty methods matter only for their signatures: one fits
// httpresponse_selector, the other callfuncND_selector, so both registration forms can be tried on
// the same object.
class RecordsReceiver : public CCObject {
public:
    void onResponse(CCHttpClient*, CCHttpResponse*) {}
    void onNodeData(engine::CCNode*, void*) {}
};

}  // namespace

TEST(HttpRequest, NewRequestIsUnsetAndEmpty) {
    auto* request = new CCHttpRequest();
    EXPECT_EQ(request->getRequestType(), CCHttpRequest::kHttpRequestUnset);
    // Pins the numeric value as well, so that adding an enumerator in front of the unset one, or
    // reordering them, fails here.
    EXPECT_EQ(static_cast<int>(request->getRequestType()), 4);
    EXPECT_STREQ(request->getUrl(), "");
    EXPECT_STREQ(request->getTag(), "");
    EXPECT_EQ(request->getRequestData(), nullptr);
    EXPECT_EQ(request->getRequestDataSize(), 0);
    EXPECT_TRUE(request->getHeaders().empty());
    EXPECT_EQ(request->getTarget(), nullptr);
    EXPECT_EQ(static_cast<engine::extension::SEL_HttpResponse>(request->getSelector()), nullptr);
    request->release();
}

TEST(HttpRequest, FieldsAreCopies) {
    auto* request = new CCHttpRequest();
    std::string url = "http://127.0.0.1/x";
    request->setUrl(url.c_str());
    // Changing the caller's string after the call tells a copy from a kept pointer.
    url[0] = 'X';
    EXPECT_STREQ(request->getUrl(), "http://127.0.0.1/x");
    request->setTag("login");
    EXPECT_STREQ(request->getTag(), "login");
    std::vector<std::string> headers = {"Content-Type:application/json"};
    request->setHeaders(headers);
    headers.push_back("X:1");
    EXPECT_EQ(request->getHeaders(), std::vector<std::string>{"Content-Type:application/json"});

    // The zero in the middle shows that the length counts and not a terminator: a C-string copy
    // would stop after "ab" and lose the 'c'.
    char data[] = {'a', 'b', '\0', 'c'};
    request->setRequestData(data, 4);
    data[0] = 'z';
    ASSERT_NE(request->getRequestData(), nullptr);
    EXPECT_EQ(std::string(request->getRequestData(), 4), std::string("ab\0c", 4));
    EXPECT_EQ(request->getRequestDataSize(), 4);
    request->release();
}

TEST(HttpRequest, EmptyAndNullRequestData) {
    auto* request = new CCHttpRequest();
    // Size 0 means no body even when the pointer is not null, and getRequestData then answers
    // null, not an empty buffer.
    request->setRequestData("abc", 0);
    EXPECT_EQ(request->getRequestData(), nullptr);
    EXPECT_EQ(request->getRequestDataSize(), 0);

    request->setRequestData("abc", 3);
    {
        enginetest::LogCapture log;
        engine::resetRefusalOnceFlags();
        request->setRequestData(nullptr, 5);  // refused: the body stays as it was
        EXPECT_TRUE(log.contains("refused: request data is null"));
    }
    EXPECT_EQ(request->getRequestDataSize(), 3);
    // Null with size 0 is not refused like null with size 5 above; it clears the three bytes still
    // held.
    request->setRequestData(nullptr, 0);
    EXPECT_EQ(request->getRequestData(), nullptr);
    request->release();
}

TEST(HttpRequest, TargetIsRetainedUntilTheRequestGoes) {
    auto* target = new RecordsReceiver();
    auto* other = new RecordsReceiver();
    auto* request = new CCHttpRequest();
    request->setResponseCallback(target, httpresponse_selector(RecordsReceiver::onResponse));
    EXPECT_EQ(target->retainCount(), 2u);
    EXPECT_EQ(request->getTarget(), target);
    EXPECT_EQ(static_cast<engine::extension::SEL_HttpResponse>(request->getSelector()),
              httpresponse_selector(RecordsReceiver::onResponse));

    // A second registration gives the first target back.
    request->setResponseCallback(other, httpresponse_selector(RecordsReceiver::onResponse));
    EXPECT_EQ(target->retainCount(), 1u);
    EXPECT_EQ(other->retainCount(), 2u);

    // The node-and-data form has its own slot; the primary one answers null.
    request->setResponseCallback(other, callfuncND_selector(RecordsReceiver::onNodeData));
    // The same target was registered again, so the count stays at 2: one reference given back, one
    // taken.
    EXPECT_EQ(other->retainCount(), 2u);
    EXPECT_EQ(static_cast<engine::extension::SEL_HttpResponse>(request->getSelector()), nullptr);
    EXPECT_EQ(request->getNodeDataSelector(), callfuncND_selector(RecordsReceiver::onNodeData));

    // A null target retains nothing.
    request->setResponseCallback(nullptr, httpresponse_selector(RecordsReceiver::onResponse));
    EXPECT_EQ(other->retainCount(), 1u);
    EXPECT_EQ(request->getTarget(), nullptr);

    // Puts a target back so that the release below has one to give up; its count goes from 2 to 1.
    request->setResponseCallback(target, httpresponse_selector(RecordsReceiver::onResponse));
    request->release();
    EXPECT_EQ(target->retainCount(), 1u);
    target->release();
    other->release();
}

TEST(HttpResponse, RetainsItsRequestAndKeepsTheLastErrorText) {
    // Baseline taken before either record exists. Reaching it again after both releases shows that
    // request and response were really destroyed, whatever else is alive in the process.
    int64_t live = CCObject::liveObjectCount();
    auto* request = new CCHttpRequest();
    auto* response = new CCHttpResponse(request);
    EXPECT_EQ(request->retainCount(), 2u);
    EXPECT_EQ(response->getHttpRequest(), request);
    EXPECT_FALSE(response->isSucceed());
    EXPECT_STREQ(response->getErrorBuffer(), "");
    EXPECT_TRUE(response->getResponseData()->empty());
    EXPECT_TRUE(response->getResponseHeader()->empty());

    response->setErrorBuffer("first failure, a long text");
    // The second text is shorter on purpose: a leftover tail of the first would show in the
    // comparison.
    response->setErrorBuffer("second");
    EXPECT_STREQ(response->getErrorBuffer(), "second");
    response->setSucceed(true);
    response->setResponseCode(200);
    EXPECT_TRUE(response->isSucceed());
    EXPECT_EQ(response->getResponseCode(), 200);

    // The body is the bytes only: no terminator is added.
    response->getResponseData()->assign({'h', 'i'});
    EXPECT_EQ(response->getResponseData()->size(), 2u);

    request->release();  // the response still holds it
    EXPECT_EQ(request->retainCount(), 1u);
    response->release();  // and gives it up
    EXPECT_EQ(CCObject::liveObjectCount(), live);

    // A response may be built without a request, so both its constructor and its destructor have
    // to cope with null.
    auto* orphan = new CCHttpResponse(nullptr);
    EXPECT_EQ(orphan->getHttpRequest(), nullptr);
    orphan->release();
}
