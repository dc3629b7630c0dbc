#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>

#include <rapidjson/document.h>

namespace engine {
class Renderer;
}

namespace runner {

/// A request that cannot be answered: its message becomes the "error" of an
/// {"ok":false} answer and the driver goes on with the next line.
class RequestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One request line, parsed. The typed getters throw RequestError naming the
/// field when it is missing or of the wrong type.
class Request {
public:
    explicit Request(const rapidjson::Value& json) : json_(json) {}
    const rapidjson::Value& json() const { return json_; }
    bool has(const char* name) const { return json_.HasMember(name); }

    std::string getString(const char* name) const;
    double getNumber(const char* name) const;
    int32_t getInt32(const char* name) const;
    bool getBool(const char* name) const;
    /// A string field that must be one of the choices.
    std::string getChoice(const char* name, std::initializer_list<const char*> choices) const;

    std::optional<double> optNumber(const char* name) const;
    std::optional<int32_t> optInt32(const char* name) const;

private:
    const rapidjson::Value& field(const char* name) const;
    const rapidjson::Value& json_;
};

/// The answer being built: {"ok":true} plus whatever the handler adds.
class Answer {
public:
    Answer();
    rapidjson::Document::AllocatorType& allocator() { return doc_.GetAllocator(); }
    rapidjson::Value& object() { return doc_; }

    void set(const char* name, bool value);
    void set(const char* name, int32_t value);
    void set(const char* name, int64_t value);
    void set(const char* name, uint64_t value);
    void set(const char* name, double value);
    void set(const char* name, const std::string& value);
    void set(const char* name, const char* value) { set(name, std::string(value)); }
    void set(const char* name, rapidjson::Value&& value);

    /// A JSON number, or null when the value is not finite (JSON has no NaN).
    static rapidjson::Value number(double value);
    rapidjson::Value string(const std::string& text);

    /// The answer as one line of JSON, without the newline.
    std::string toLine() const;
    static std::string errorLine(const std::string& message);

private:
    rapidjson::Document doc_;
};

/// What a request may do to the running driver.
class DriverControl {
public:
    virtual ~DriverControl() = default;
    /// Runs frames until seconds more of virtual time have passed; returns the
    /// total virtual time.
    virtual double advance(double seconds) = 0;
    virtual double totalTime() const = 0;
    /// The device clock was set: it moves with the virtual clock from here.
    virtual void clockWasSet() = 0;
    /// Ends the driver after this answer (the destruction callback runs).
    virtual void quit() = 0;
    /// While the app is in the background no frames run, but time passes.
    virtual void setInBackground(bool background) = 0;
    /// The renderer the frames are drawn with (never nullptr).
    virtual engine::Renderer& renderer() = 0;
};

using RequestHandler = std::function<void(const Request&, Answer&, DriverControl&)>;

/// Adds an op to the table of requests. Files of later features register
/// theirs at static initialisation:
///   static const bool registered = runner::registerRequest("board", handleBoard);
/// Returns true so it can initialise such a constant. A second handler for the
/// same op replaces the first.
bool registerRequest(const std::string& op, RequestHandler handler);
/// The handler of an op; nullptr when none is registered.
const RequestHandler* findRequest(const std::string& op);

/// Answers one request line (never throws): the line of JSON to write back.
std::string answerLine(const std::string& line, DriverControl& driver);

}  // namespace runner
