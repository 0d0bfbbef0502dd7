#include "engine/data/template_request.h"

namespace qv {

void TemplateRequest::Complete(std::shared_ptr<const Template> result, std::optional<DataError> error,
                               bool superseded) {
    done_ = true;
    result_ = std::move(result);
    error_ = std::move(error);
    superseded_ = superseded;
    // Moved out first: the callback's captures go with it, and a callback that drops the request is safe.
    auto onDone = std::move(onDone_);
    onDone_ = nullptr;
    if (onDone) onDone(*this);
}

}  // namespace qv
