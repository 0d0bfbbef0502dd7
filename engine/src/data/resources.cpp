#include "engine/data/resources.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "engine/component_registry.h"
#include "engine/data/resource_path.h"
#include "engine/log.h"
#include "template_loader.h"

namespace qv {

// One background load of one path, shared by every request for it made while it is in flight.
struct Resources::Job {
    std::string path;
    std::string root;
    std::set<std::string> skip;              // cached when asked: the thread need not parse these
    std::shared_ptr<const Template> cached;  // the path itself was cached when asked: no work to do
    std::vector<std::weak_ptr<TemplateRequest>> requests;
    // Written by the loading thread, read by the main thread once `ready` (both under the mutex).
    std::map<std::string, ParsedDocument> docs;
    bool ready = false;
    bool withContent = false;  // a parse ahead: the content its components name is parsed too
};

namespace {

// Threads that parse a scene's named content at once, the loading thread one of them.
constexpr size_t MAX_PARSE_THREADS = 4;

// The templates the components of parsed documents name in their content fields, parsed into `docs` with
// what they instance.
void ParseNamedContent(const std::string& root, const std::set<std::string>& skip,
                       std::map<std::string, ParsedDocument>& docs) {
    const ComponentRegistry& registry = ComponentRegistry::Global();
    std::vector<std::string> named;
    std::vector<const TemplateNode*> todo;
    for (auto& [path, doc] : docs)
        for (auto& node : doc.roots) todo.push_back(&node);
    while (!todo.empty()) {
        const TemplateNode* node = todo.back();
        todo.pop_back();
        for (auto& child : node->children) todo.push_back(&child);
        for (auto& component : node->components)
            for (const std::string& field : registry.ContentFieldsOf(component.typeName)) {
                auto value = component.fields.find(field);
                if (value == component.fields.end()) continue;
                if (value->is_string()) named.push_back(value->get<std::string>());
                if (value->is_array())
                    for (auto& item : *value)
                        if (item.is_string()) named.push_back(item.get<std::string>());
            }
    }
    std::vector<std::string> todoPaths;
    for (const std::string& path : named) {
        std::string p = ResourcePath::Normalize(path);
        if (!skip.count(p) && !docs.count(p) &&
            std::find(todoPaths.begin(), todoPaths.end(), p) == todoPaths.end())
            todoPaths.push_back(std::move(p));
    }
    // The screens a scene names are most of its start's parsing, and none depends on another: they are
    // parsed side by side, each thread into a map of its own, the next path to whichever thread is free.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::min<size_t>({todoPaths.size(), cores, MAX_PARSE_THREADS});
    std::vector<std::map<std::string, ParsedDocument>> parsed(std::max<size_t>(1, threads));
    std::atomic<size_t> next{0};
    auto parse = [&](std::map<std::string, ParsedDocument>& into) {
        for (size_t i; (i = next.fetch_add(1)) < todoPaths.size();)
            TemplateLoader::ParseWithDependencies(root, todoPaths[i], skip, into);
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(parse, std::ref(parsed[t]));
    parse(parsed[0]);
    for (std::thread& helper : helpers) helper.join();
    for (auto& part : parsed) docs.merge(part);
}

}  // namespace

Resources::Resources(std::string dataRoot) : root_(std::move(dataRoot)) {}

Resources::~Resources() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::string Resources::DefaultDataRoot() {
    const char* env = std::getenv(DATA_DIR_VARIABLE);
    if (env && *env) return env;
    return QV_DEFAULT_DATA_DIR;
}

Resources& Resources::Of(Engine& engine) {
    if (auto* existing = engine.GetSystem<Resources>()) return *existing;
    return *engine.AddSystem(std::make_unique<Resources>());
}

void Resources::SetDataRoot(std::string root) {
    FinishPending();
    ahead_.clear();
    parsedAhead_.clear();
    root_ = std::move(root);
    cache_.clear();
}

bool Resources::Exists(const std::string& path) const {
    std::string p = ResourcePath::Normalize(path);
    if (ResourcePath::Check(p)) return false;
    if (cache_.count(p)) return true;
    std::error_code ec;
    return std::filesystem::is_regular_file(ResourcePath::FileOf(root_, p), ec);
}

bool Resources::IsLoaded(const std::string& path) const {
    return cache_.count(ResourcePath::Normalize(path)) > 0;
}

std::shared_ptr<const Template> Resources::Cached(const std::string& path) const {
    auto it = cache_.find(path);
    return it == cache_.end() ? nullptr : it->second;
}

std::set<std::string> Resources::CachedPaths() const {
    std::set<std::string> out;
    for (auto& [path, t] : cache_) out.insert(path);
    return out;
}

void Resources::Share(const std::string& path, std::shared_ptr<const Template> loaded) {
    if (loaded) cache_[ResourcePath::Normalize(path)] = std::move(loaded);
}

std::shared_ptr<const Template> Resources::Load(const std::string& path, DataError* error) {
    return LoadKind(path, DocumentKind::Template, error);
}

std::shared_ptr<const Template> Resources::LoadKind(const std::string& path, DocumentKind kind,
                                                    DataError* error) {
    std::string p = ResourcePath::Normalize(path);
    std::map<std::string, ParsedDocument> docs;
    if (!cache_.count(p)) {
        TakeParsedAhead(p, docs);
        TemplateLoader::ParseWithDependencies(root_, p, CachedPaths(), docs);
    }
    DataError failure;
    std::vector<std::string> stack;
    auto result = Link(p, kind, docs, stack, failure);
    if (!result) {
        Log::Error(failure.ToString());
        if (error) *error = failure;
    }
    return result;
}

std::shared_ptr<const Template> Resources::LoadFile(const std::string& file, DataError* error) {
    // An absolute file name can never be a resource path, so the two kinds of key cannot meet in the cache.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    const std::string key = (ec ? std::filesystem::path(file) : absolute).lexically_normal().string();
    std::map<std::string, ParsedDocument> docs;
    if (!cache_.count(key)) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            DataError failure{file, "", "cannot read the file"};
            Log::Error(failure.ToString());
            if (error) *error = failure;
            return nullptr;
        }
        std::ostringstream text;
        text << in.rdbuf();
        ParsedDocument doc = TemplateLoader::ParseText(key, file, text.str());
        std::vector<std::pair<std::string, std::string>> instances;
        TemplateLoader::CollectInstances(doc.roots, instances);
        const auto cached = CachedPaths();
        for (auto& [nested, place] : instances)
            if (!cached.count(nested)) TemplateLoader::ParseWithDependencies(root_, nested, cached, docs);
        docs[key] = std::move(doc);
    }
    DataError failure;
    std::vector<std::string> stack;
    auto result = Link(key, DocumentKind::Template, docs, stack, failure);
    if (!result) {
        Log::Error(failure.ToString());
        if (error) *error = failure;
    }
    return result;
}

std::shared_ptr<const Template> Resources::Link(const std::string& path, DocumentKind kind,
                                                std::map<std::string, ParsedDocument>& docs,
                                                std::vector<std::string>& stack, DataError& error) {
    auto wrongKind = [&](const std::string& file) {
        error = DataError{file, "",
                          kind == DocumentKind::Template
                              ? "this is a scene document (it lists \"objects\"), not a template"
                              : "this is a template, not a scene document (which lists its roots under "
                                "\"objects\")"};
        return nullptr;
    };
    if (auto cached = Cached(path)) {
        if (cached->kind() != kind) return wrongKind(cached->file());
        return cached;
    }
    auto it = docs.find(path);
    if (it == docs.end()) {
        // Unloaded since the background load was asked for: read it again now.
        TemplateLoader::ParseWithDependencies(root_, path, CachedPaths(), docs);
        it = docs.find(path);
    }
    ParsedDocument& doc = it->second;
    if (doc.error) {
        error = *doc.error;
        return nullptr;
    }
    if (doc.kind != kind) return wrongKind(doc.file);

    stack.push_back(path);
    bool ok = true;
    // Link every instanced template first; a failure names the place of the "template" key.
    std::vector<TemplateNode*> todo;
    for (auto& root : doc.roots) todo.push_back(&root);
    while (ok && !todo.empty()) {
        TemplateNode* node = todo.back();
        todo.pop_back();
        for (auto& child : node->children) todo.push_back(&child);
        if (node->templatePath.empty()) continue;
        const std::string& nested = node->templatePath;
        std::string place = node->place + "/template";
        if (std::find(stack.begin(), stack.end(), nested) != stack.end()) {
            std::string chain;
            for (auto& p : stack) chain += p + " → ";
            error =
                DataError{doc.file, place, "template '" + nested + "' instances itself: " + chain + nested};
            ok = false;
            break;
        }
        DataError nestedError;
        node->instanceOf = Link(nested, DocumentKind::Template, docs, stack, nestedError);
        if (!node->instanceOf) {
            auto nestedDoc = docs.find(nested);
            if (nestedDoc != docs.end() && nestedDoc->second.missing)
                error = DataError{doc.file, place,
                                  "no template '" + nested + "' (no file " + nestedDoc->second.file + ")"};
            else if (nestedError.problem.find(" (used by ") == std::string::npos)
                error = DataError{nestedError.file, nestedError.place,
                                  nestedError.problem + " (used by " + doc.file + " at " + place + ")"};
            else
                error = nestedError;
            ok = false;
        }
    }
    stack.pop_back();
    if (!ok) {
        doc.error = error;
        return nullptr;
    }

    auto result = std::make_shared<const Template>(path, doc.file, kind, std::move(doc.roots));
    // Built once here, so that every field, value and reference is checked before anyone gets the template,
    // and later builds cannot fail.
    std::vector<std::unique_ptr<Object>> trial;
    if (!result->BuildRoots(trial, &error)) {
        doc.error = error;
        return nullptr;
    }
    cache_[path] = result;
    return result;
}

bool Resources::LoadSceneDocument(Scene& scene, const std::string& path, DataError* error) {
    auto document = LoadKind(path, DocumentKind::Scene, error);
    if (!document) return false;
    std::string outerScene = std::exchange(sceneFileBeingBuilt_, document->file());
    auto roots = document->InstantiateRoots(scene);
    sceneFileBeingBuilt_ = std::move(outerScene);
    return roots.size() == document->roots().size();
}

std::shared_ptr<TemplateRequest> Resources::LoadAsync(const std::string& path,
                                                      TemplateRequest::Callback onDone) {
    std::string p = ResourcePath::Normalize(path);
    auto request = std::make_shared<TemplateRequest>(p, std::move(onDone));
    auto cached = Cached(p);
    if (!cached)
        for (auto& job : jobs_)
            if (job->path == p && !job->cached) {
                job->requests.push_back(request);
                return request;
            }
    auto job = std::make_shared<Job>();
    job->path = p;
    job->root = root_;
    job->requests.push_back(request);
    if (cached) {
        job->cached = cached;
        job->ready = true;
    } else {
        job->skip = CachedPaths();
        StartWorker();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(job);
        }
        wake_.notify_one();
    }
    jobs_.push_back(job);
    return request;
}

void Resources::ParseAhead(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        auto job = std::make_shared<Job>();
        job->path = ResourcePath::Normalize(path);
        job->root = root_;
        job->skip = CachedPaths();
        job->withContent = true;
        ahead_.push_back(job);
        StartWorker();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(job);
        }
        wake_.notify_one();
    }
}

// Moves `path` and the templates it instances from the parses made ahead into `docs`, waiting for the
// loading thread if it is not done with them. What is not there is parsed by the caller as usual.
void Resources::TakeParsedAhead(const std::string& path, std::map<std::string, ParsedDocument>& docs) {
    if (!ahead_.empty()) {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] {
            return std::all_of(ahead_.begin(), ahead_.end(), [](auto& job) { return job->ready; });
        });
        for (auto& job : ahead_) parsedAhead_.merge(job->docs);
        ahead_.clear();
    }
    std::vector<std::string> todo{path};
    while (!todo.empty() && !parsedAhead_.empty()) {
        const std::string p = std::move(todo.back());
        todo.pop_back();
        if (docs.count(p) || cache_.count(p)) continue;
        auto found = parsedAhead_.find(p);
        if (found == parsedAhead_.end()) continue;
        auto node = parsedAhead_.extract(found);
        std::vector<std::pair<std::string, std::string>> instances;
        TemplateLoader::CollectInstances(node.mapped().roots, instances);
        for (auto& [nested, place] : instances) todo.push_back(nested);
        docs.insert(std::move(node));
    }
}

void Resources::StartWorker() {
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
}

void Resources::WorkerLoop() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = queue_.front();
            queue_.pop_front();
        }
        std::map<std::string, ParsedDocument> docs;
        TemplateLoader::ParseWithDependencies(job->root, job->path, job->skip, docs);
        if (job->withContent) ParseNamedContent(job->root, job->skip, docs);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job->docs = std::move(docs);
            job->ready = true;
        }
        ready_.notify_all();
    }
}

void Resources::Complete(Job& job) {
    std::shared_ptr<const Template> result = job.cached;
    std::optional<DataError> error;
    bool superseded = false;
    if (!result) {
        if ((result = Cached(job.path))) {
            // A blocking load of this path finished first: hand out its template, drop this parse.
            superseded = true;
        } else {
            DataError failure;
            std::vector<std::string> stack;
            result = Link(job.path, DocumentKind::Template, job.docs, stack, failure);
            if (!result) {
                Log::Error(failure.ToString());
                error = failure;
            }
        }
    }
    job.docs.clear();
    for (auto& weak : job.requests)
        if (auto request = weak.lock()) request->Complete(result, error, superseded);
}

void Resources::CompleteUpTo(size_t count) {
    for (size_t i = 0; i < count && !jobs_.empty(); ++i) {
        auto job = jobs_.front();
        jobs_.pop_front();
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ready_.wait(lock, [&] { return job->ready; });
        }
        Complete(*job);
    }
}

void Resources::BeginFrame(Engine&) {
    // Only what was asked for before this frame: loads asked for by the completions run next frame.
    CompleteUpTo(jobs_.size());
}

void Resources::FinishPending() {
    while (!jobs_.empty()) CompleteUpTo(jobs_.size());
}

size_t Resources::UnloadUnused() {
    // Parses made ahead that no load took by now are not going to be wanted.
    ahead_.clear();
    parsedAhead_.clear();
    size_t removed = 0;
    for (bool again = true; again;) {
        again = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (it->second.use_count() == 1) {
                it = cache_.erase(it);
                ++removed;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return removed;
}

}  // namespace qv
