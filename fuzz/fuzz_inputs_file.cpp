// Inputs files of scripted rides: parsed, written out and parsed again to the same events.
#include <cstdlib>

#include "fuzz_support.h"
#include "scenarios/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto script = qv::InputScript::Parse(qv::fuzz::Text(data, size), "inputs.txt");
    if (!script) return 0;
    auto again = qv::InputScript::Parse(script->ToText("fuzz"), "written.txt");
    if (!again || again->events.size() != script->events.size()) std::abort();
    for (size_t i = 0; i < script->events.size(); ++i)
        if (again->events[i].seconds != script->events[i].seconds ||
            again->events[i].action != script->events[i].action ||
            again->events[i].press != script->events[i].press)
            std::abort();
    return 0;
}
