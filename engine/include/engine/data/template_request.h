// A background load of a template. Made by Resources::LoadAsync; parsed on a loading thread and completed on
// the main thread in Resources::BeginFrame, in the frame after it was asked for.
//
// Keep the request while you want its result: once nobody holds it, its completion is dropped (the loaded
// template still goes into the cache). So an owner that dies before the load ends is never called back.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/reflection.h"

namespace qv {

class Template;

class TemplateRequest {
  public:
    using Callback = std::function<void(TemplateRequest&)>;

    TemplateRequest(std::string path, Callback onDone) : path_(std::move(path)), onDone_(std::move(onDone)) {}

    const std::string& path() const { return path_; }
    bool done() const { return done_; }
    // The template, once done; nullptr before, or when the load failed (see error()).
    const std::shared_ptr<const Template>& result() const { return result_; }
    const std::optional<DataError>& error() const { return error_; }
    // True when a blocking load of the same path finished while this request was in flight. The result is
    // then the template that load made (never a second copy); a caller that already built from that load
    // discards this one.
    bool superseded() const { return superseded_; }

  private:
    friend class Resources;
    void Complete(std::shared_ptr<const Template> result, std::optional<DataError> error, bool superseded);

    std::string path_;
    Callback onDone_;
    bool done_ = false;
    bool superseded_ = false;
    std::shared_ptr<const Template> result_;
    std::optional<DataError> error_;
};

}  // namespace qv
