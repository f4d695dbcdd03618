#pragma once
// One exchange with the ranking server: where it goes, what it sends, who hears the answer and
// the answer itself. Shared: GAEClient holds a share while the request is in flight, callers
// may keep their own. The models are shared, never copied.
#include "game/data/DataModel.h"

#include <functional>
#include <memory>
#include <string>

class GAERequestData;
using GAERequestDataPtr = std::shared_ptr<GAERequestData>;

class GAERequestData
{
  public:
    using Callback = std::function<void(const GAERequestDataPtr& request)>;

    // A new request with an empty url, no parameters, no callback and no response.
    static GAERequestDataPtr create() { return std::make_shared<GAERequestData>(); }

    void setUrl(std::string url) { url_ = std::move(url); }
    void setParam(DataModelPtr param) { param_ = std::move(param); }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // The decoded answer; null until it arrives, and null after a failed exchange.
    void setResponse(DataModelPtr response) { response_ = std::move(response); }

    const std::string& getUrl() const { return url_; }
    const DataModelPtr& getParam() const { return param_; }
    const Callback& getCallback() const { return callback_; }
    const DataModelPtr& getResponse() const { return response_; }

  private:
    std::string url_;
    DataModelPtr param_;
    Callback callback_;
    DataModelPtr response_;
};
