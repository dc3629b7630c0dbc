// The login server's answer, read by the title as it reads a real one.
#include "app/MainScene.h"
#include "engine/base/Ref.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpEngine();
    static MainScene* title = [] {
        MainScene* scene = MainScene::create();
        if (scene) scene->retain();
        return scene;
    }();
    if (!title) return 0;
    engine::RefPtr<engine::HttpRequest> request(engine::HttpRequest::create());
    engine::RefPtr<engine::HttpResponse> response(new engine::HttpResponse(request.get()));
    response->release();  // the RefPtr holds the one reference
    response->setSucceed(size % 2 == 0);
    response->setResponseCode(size % 2 == 0 ? 200 : 500);
    response->responseData() = fuzz::text(data, size);
    title->httpResponse_call(nullptr, response.get());
    return 0;
}
