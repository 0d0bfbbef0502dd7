// The base of every persistent manager: `GameplayManager::Instance()` finds the one manager of its type in
// the game's scene, or creates it there on first use.
//
//   class PhysicSetting : public SingletonDontDestroy<PhysicSetting> { ... };
//
// Once an instance of T has been destroyed (the game's scene is being torn down), Instance() returns nullptr
// and warns instead of creating a new manager that nothing would ever clean up.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace qv {

// Engines that run a small world of their own beside the game's (the reward reel's preview ride). In such a
// world Instance() finds the manager the world holds itself, if it holds one, and never makes or remembers
// one: the game's managers stay out of it, and its managers never become the game's.
class SideWorlds {
  public:
    static void Add(const Engine& engine) { engines_.push_back(&engine); }
    static void Remove(const Engine& engine) { std::erase(engines_, &engine); }
    static bool Contains(const Engine* engine) {
        for (const Engine* e : engines_)
            if (e == engine) return true;
        return false;
    }
    static bool empty() { return engines_.empty(); }

  private:
    static inline std::vector<const Engine*> engines_;
};

template <class T>
class SingletonDontDestroy : public Component {
  public:
    // The instance of T, or nullptr once the game is shutting down (or when no engine runs).
    static T* Instance() {
        if (!SideWorlds::empty())
            if (Engine* engine = Engine::Current(); SideWorlds::Contains(engine))
                return FindInSideWorld(*engine);
        if (applicationIsQuitting) {
            Log::Warning("[Singleton] Instance '" + TypeName() +
                         "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        // Recursive: creating T runs its OnCreated, which may reach for T::Instance() again.
        std::lock_guard<std::recursive_mutex> guard(_lock);
        // Only a lookup walks the scene: Instance() is called all through a ride and must stay cheap once
        // the manager is known.
        if (_instance) return _instance.Get();
        Scene* scene = GameScene();
        if (!scene) {
            Log::Error("[Singleton] No scene to find or create '" + TypeName() + "' in");
            return nullptr;
        }
        T* found = scene->FindComponent<T>();
        _instance = found ? found->template refAs<T>() : Ref<T>();
        if (scene->FindComponents<T>().size() > 1) {
            Log::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopening the scene might fix it.");
            return _instance.Get();
        }
        if (!_instance) {
            // A root of the game's scene. The engine never unloads that scene during a run, so a root
            // survives every change of screen or map; nothing else has to be marked.
            Object* holder = scene->CreateObject("[singleton]" + TypeName());
            T* created = holder->AddComponent<T>();
            _instance = created->template refAs<T>();
        }
        return _instance.Get();
    }

    // Forgets the instance and the quitting flag of T. Each test runs its own engine; this lets the next one
    // start as a fresh run of the game.
    static void ResetForTests() {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        _instance.Reset();
        applicationIsQuitting = false;
    }

    // Set once an instance of T has been destroyed; from then on Instance() returns nullptr.
    static inline bool applicationIsQuitting = false;

    // Final so that no manager can forget to raise the flag; managers override OnInstanceDestroyed instead.
    void OnDestroyed() final {
        if (!SideWorlds::Contains(&engine())) applicationIsQuitting = true;
        OnInstanceDestroyed();
    }

  protected:
    SingletonDontDestroy() = default;
    virtual void OnInstanceDestroyed() {}

  private:
    static T* FindInSideWorld(Engine& engine) {
        Scene* scene = engine.FindScene("Home");
        return scene ? scene->FindComponent<T>() : nullptr;
    }

    // The scene "Home" of the running engine; its first scene when there is no Home (tools, small tests).
    static Scene* GameScene() {
        Engine* engine = Engine::Current();
        if (!engine) return nullptr;
        if (Scene* home = engine->FindScene("Home")) return home;
        return engine->scenes().empty() ? nullptr : engine->scenes().front().get();
    }

    // The registered component name, or the class name when T is not registered.
    static std::string TypeName() {
        if (const ComponentType* type = ComponentRegistry::Global().Find(typeid(T))) return type->name;
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), &std::free);
        std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
        auto colons = name.rfind("::");
        return colons == std::string::npos ? name : name.substr(colons + 2);
    }

    static inline Ref<T> _instance;
    static inline std::recursive_mutex _lock;
};

}  // namespace qv
