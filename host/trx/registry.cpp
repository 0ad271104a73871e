// The components that have registered, and the user's selections of their points.

#include <cstring>
#include <numeric>
#include <optional>

#include "engine.h"
#include "text.h"

namespace trx {
namespace {

// One item of a selection, kept for the components that register later.
struct Rule {
    // Rules stay in the order they were made, because a later one may undo part of an earlier one.
    Rule* next;
    TraceType type;
    // Rules that switch points off are kept too, so that "all,!dg" also holds for a library that
    // registers later.
    bool on;
    std::string_view pattern;
    bool early;     // made before any component registered, so not yet checked
    bool selected;  // by now selects at least one point
};

struct Application {
    // The newest comes first, which nameApplication relies on to find the highest handle.
    Application* next;
    // Counts from 1, since describeApplication answers 0 for an unknown name.
    int handle;
    const char* name;
    Component* component;  // null until the application has given its templates
};

// An application's point identifier has 10 bits for the component, 14 for the index and 8 for the
// active byte. Handle 1 becomes component 65, and handles end at 959 to stay below the limit of
// 1024.
constexpr uint32_t kFirstApplicationComponent = 64;
constexpr uint32_t kComponentLimit = 1 << 10;
constexpr uint32_t kPointsPerComponent = 1 << 14;

// Changed under the lock but read without it by recording, so entries are added at the head and
// not unlinked.
std::atomic<Component*> components;
Rule* rules;
// Points at the link that the next rule goes into, which is `rules` itself while the list is
// empty.
Rule** endOfRules = &rules;
std::atomic<Application*> applications;

// The memory is zeroed, so pointers start as null, flags as false and counters as 0. The extra
// byte ends texts made by copyOf and keeps a count of 0 from asking for no memory at all. Answers
// null when memory runs out.
template <typename T>
T* allocate(size_t count = 1) {
    void* block = client->memAlloc(nullptr, count * sizeof(T) + 1);
    return block ? static_cast<T*>(std::memset(block, 0, count * sizeof(T) + 1)) : nullptr;
}

const char* copyOf(std::string_view text) {
    char* copy = allocate<char>(text.size());
    if (copy) std::copy(text.begin(), text.end(), copy);
    return copy;
}

// The whole text must be a number: "0x1f" gives 31, while "", "1g" and values beyond 32 bits give
// nothing.
std::optional<uint32_t> parseHex(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
    uint32_t value;
    auto [end, error] = std::from_chars(text.begin(), text.end(), value, 16);
    return error == std::errc{} && end == text.end() ? std::optional(value) : std::nullopt;
}

// Both ends belong to the range: "tpid(10-1f)" is cut to "10-1f" and matches 16 to 31. Without a
// dash, substr takes the whole text and the range is that one number.
bool matchesNumber(std::string_view pattern, uint32_t number) {
    if (pattern.starts_with("tpid(") && pattern.ends_with(')')) pattern = {pattern.begin() + 5, pattern.end() - 1};
    const size_t dash = pattern.find('-');
    std::optional<uint32_t> first = parseHex(pattern.substr(0, dash));
    std::optional<uint32_t> last = dash == pattern.npos ? first : parseHex(pattern.substr(dash + 1));
    return first && last && *first <= number && number <= *last;
}

// A lone "*" leaves an empty prefix, which matches every name.
bool matchesName(std::string_view pattern, std::string_view name) {
    if (!pattern.ends_with('*')) return equalsIgnoringCase(pattern, name);
    pattern.remove_suffix(1);
    return name.starts_with(pattern);
}

bool matches(std::string_view pattern, const TracePointDescription& point) {
    // Two letters are a component's name even when, like "dc", they could be read as a number.
    bool mayBeNumber = pattern.size() > 2;
    // A short number can still be given as "0xdc" or "tpid(dc)", both longer than two characters.
    return equalsIgnoringCase(pattern, "all") || equalsIgnoringCase(pattern, point.component)
           || matchesName(pattern, point.name) || (mayBeNumber && matchesNumber(pattern, numberOf(point.id)));
}

// A non-null byNumber marks the component as ready. It is stored last and atomically, so a
// recording thread that sees it also finds the counters and a finished order.
bool prepareForRecording(Component& component) {
    if (component.byNumber) return true;
    size_t count = component.points.size();
    component.counts = allocate<std::atomic<uint64_t>>(count);
    auto* positions = allocate<uint32_t>(count);
    // byNumber stays null here, so findPoint keeps passing over the component and a later
    // selection tries again.
    if (!component.counts || !positions) return false;
    // The positions are sorted, not the points, because counts and templates go by position.
    // Identifiers 30, 10, 20 give the order 1, 2, 0.
    std::iota(positions, positions + count, 0);
    std::ranges::sort(positions, positions + count, {}, [&](uint32_t at) { return component.points[at].id; });
    std::atomic_ref(component.byNumber).store(positions);
    return true;
}

// Answers how many points the rule selects, or `kNoMemory`.
int apply(const Rule& rule, Component& component) {
    int selected = 0;
    for (const TracePointDescription& point : component.points) {
        if (!matches(rule.pattern, point)) continue;
        // Must precede the change of the active byte: once a bit is set the point may fire, and
        // findPoint has to find it then.
        if (!prepareForRecording(component)) return kNoMemory;
        TraceActiveByte& active = component.active[point.place];
        // Just this rule's destination changes. Switching kPrint off in 0x0a leaves 0x02, so the
        // point still goes to the buffer.
        active = rule.on ? active | rule.type : active & ~rule.type;
        selected++;
    }
    return selected;
}

int addComponent(Component& component) {
    // The link is set before the component becomes the head, so a thread walking the list without
    // the lock finds it whole.
    component.next = components;
    components = &component;
    // Replays the selections in the order they were made, so the last rule that matches a point
    // decides, as it does for components already present.
    for (Rule* rule = rules; rule; rule = rule->next) {
        int selected = apply(*rule, component);
        if (selected == kNoMemory) return kNoMemory;
        rule->selected |= selected > 0;
    }
    return kOk;
}

Application* findApplication(std::string_view name) {
    Application* application = applications;
    while (application && !equalsIgnoringCase(application->name, name)) application = application->next;
    return application;
}

// A leading '!' switches off. An empty item stands for "all", so "!" alone switches all points off
// for this type.
int addRule(TraceType type, std::string_view item) {
    bool on = !item.starts_with('!');
    if (!on) item.remove_prefix(1);
    if (item.empty()) item = "all";

    Rule* rule = allocate<Rule>();
    const char* pattern = copyOf(item);
    if (!rule || !pattern) return kNoMemory;
    *rule = {.type = type, .on = on, .pattern = pattern, .early = !components};
    *endOfRules = rule;
    // The rule is linked before it is applied and stays linked even if nothing matches now, so it
    // still reaches components that register later.
    endOfRules = &rule->next;

    // Early trace is selected before any component has registered: `checkEarlySelections` checks it later.
    for (Component* component = components; component; component = component->next) {
        int selected = apply(*rule, *component);
        if (selected == kNoMemory) return kNoMemory;
        rule->selected |= selected > 0;
    }
    // An application that has been named but has not given its templates has no points yet, so its
    // name alone makes the item known.
    bool known = rule->early || rule->selected || findApplication(item);
    if (!known) complain("no trace point matches \"", item, "\"");
    return known ? kOk : kBadOption;
}

Component* newApplicationComponent(const Application& application, std::span<const char* const> templates) {
    // An application without templates still gets one point, with an empty template.
    size_t count = std::max<size_t>(templates.size(), 1);
    auto* component = allocate<Component>();
    auto* points = allocate<TracePointDescription>(count);
    auto* active = allocate<TraceActiveByte>(count);
    auto* copies = allocate<const char*>(count);
    if (!component || !points || !active || !copies) return nullptr;

    for (uint32_t index = 0; index < count; index++) {
        TracePointDescription& point = points[index];
        // The low byte is left 0 for the active bits. Handle 1 and index 2 give 65 << 22 | 2 << 8,
        // whose number is 0x104002. The index also serves as the place of the active byte, so
        // applicationPoint can use it directly.
        point = {(kFirstApplicationComponent + application.handle) << 22 | index << 8, static_cast<uint16_t>(index),
                 TracePointKind::Event, "app"};
        // One byte less than the array holds, so a long name is cut but still ends with a zero.
        std::strncpy(point.name, application.name, sizeof(point.name) - 1);
        copies[index] = copyOf(index < templates.size() ? templates[index] : "");
        if (!copies[index]) return nullptr;
    }
    *component = {.points = {points, count}, .active = active, .templates = copies};
    return component;
}

}  // namespace

Component* firstComponent() { return components; }

// Runs without the lock. The search compares numbers, so the active bits in `id` do not matter;
// sorting by identifier gives the same order, since the number is its upper part.
PointRef findPoint(TracePointId id) {
    for (Component* component = components; component; component = component->next) {
        const uint32_t* positions = std::atomic_ref(component->byNumber).load();
        // Nothing was selected here yet, or the library has ended.
        if (!positions) continue;
        std::span sorted(positions, component->points.size());
        auto numberAt = [&](uint32_t position) { return numberOf(component->points[position].id); };
        auto found = std::ranges::lower_bound(sorted, numberOf(id), {}, numberAt);
        // lower_bound answers the first number not below the one sought, which may be a different
        // one.
        if (found != sorted.end() && numberAt(*found) == numberOf(id)) return {component, *found};
    }
    return {};
}

// The first call with an `info` registers the library, the next one ends it.
int toggleComponent(TraceComponentInfo& info) {
    for (Component* component = components; component; component = component->next) {
        if (component->info != &info) continue;
        // Clearing the active bytes stops the library's points. The entry is emptied but keeps its
        // link, because a recording thread may be walking over it; with `info` null, a new
        // registration gets an entry of its own.
        std::fill_n(info.active, info.pointCount, 0);
        *component = {.next = component->next};
        return kOk;
    }
    auto* component = allocate<Component>();
    if (!component) return kNoMemory;
    *component = {.info = &info, .active = info.active};
    // Without a catalogue the component has no points, and no rule selects anything in it.
    if (info.catalogue) component->points = {info.catalogue->points, info.catalogue->count};
    return addComponent(*component);
}

// Useful once the libraries have registered, as addComponent marks the early rules that found a
// point by then. Stops at the first one that did not.
int checkEarlySelections() {
    for (Rule* rule = rules; rule; rule = rule->next) {
        if (!rule->early || rule->selected || findApplication(rule->pattern)) continue;
        complain("no trace point matches \"", rule->pattern, "\", which the early trace options select");
        return kBadOption;
    }
    return kOk;
}

int selectPoints(TraceType type, std::string_view selection) {
    int status = kOk;
    // Runs at least once, so an empty selection means "all". Items before one that fails stay in
    // effect.
    do {
        status = addRule(type, takeUntil(selection, ","));
    } while (status == kOk && !selection.empty());
    return status;
}

int nameApplication(const char* name) {
    Application* newest = applications;
    // The head of the list has the highest handle, so adding 1 gives an unused one.
    int handle = newest ? newest->handle + 1 : 1;
    if (findApplication(name) || kFirstApplicationComponent + handle >= kComponentLimit) {
        complain("cannot add the application \"", name, "\"");
        return kBadOption;
    }
    auto* application = allocate<Application>();
    const char* copy = copyOf(name);
    if (!application || !copy) return kNoMemory;
    *application = {newest, handle, copy, nullptr};
    applications = application;
    return kOk;
}

// Answers the handle, 0 for a name that was not added, or kNoMemory. A second call keeps the first
// templates and answers the same handle.
int describeApplication(const char* name, const char* const* templates) {
    Application* application = findApplication(name);
    if (!application) return 0;
    if (application->component) return application->handle;

    size_t count = 0;
    while (templates[count] && count < kPointsPerComponent) count++;
    Component* component = newApplicationComponent(*application, {templates, count});
    if (!component || addComponent(*component) != kOk) return kNoMemory;
    // Set after the rules have been applied; until then applicationPoint answers 0.
    application->component = component;
    return application->handle;
}

// Answers 0 when the point is off or unknown, otherwise the identifier with its active bits in the
// low byte, as recordPoint expects it. A negative `number` turns into a huge size_t and fails the
// range test.
TracePointId applicationPoint(int handle, int number) {
    Application* application = applications;
    while (application && application->handle != handle) application = application->next;
    const Component* component = application ? application->component : nullptr;
    if (!component || static_cast<size_t>(number) >= component->points.size()) return 0;
    TraceActiveByte active = component->active[number];
    return active ? component->points[number].id | active : 0;
}

}  // namespace trx

// ---- What the machine's RAS functions and triggers ask of the registry ----
//
// A trace component here is a name that points carry, such as "dg"; one library may register several. Each is also
// a trace group of that name, whose one range is its points' numbers. A number of 0 ends a group's ranges, so a
// component whose first point is numbered 0 begins its range at 1.

namespace trx {
namespace {

// Starts with `first` above `last`, so it is empty until the first point sets both ends. Numbers 9
// and 5 give 5 to 9.
struct Span {
    uint32_t first = UINT32_MAX;
    uint32_t last = 0;

    bool empty() const { return first > last; }
    bool contains(uint32_t number) const { return first <= number && number <= last; }
};

// Applications and ended libraries have no `info` and are passed over.
template <typename Visit>
void forEachLibraryPoint(Visit visit) {
    for (Component* component = components; component; component = component->next) {
        if (!component->info) continue;
        for (const TracePointDescription& point : component->points) visit(*component, point);
    }
}

Span spanOf(std::string_view name) {
    Span span;
    forEachLibraryPoint([&](const Component&, const TracePointDescription& point) {
        if (!equalsIgnoringCase(point.component, name)) return;
        span.first = std::min(span.first, numberOf(point.id));
        span.last = std::max(span.last, numberOf(point.id));
    });
    return span;
}

// Keeps the lower 14 bits of a number, the index within its component: 0x104002 gives 2.
constexpr uint32_t kIndexMask = kPointsPerComponent - 1;

}  // namespace

// With a null `buffer` it just works out `count` and `size`, so a caller can ask for the size
// first and then for the names.
int componentNames(char* buffer, int& count, int& size) {
    constexpr int kMostNames = 256;
    std::string_view names[kMostNames];
    count = 0;
    forEachLibraryPoint([&](const Component&, const TracePointDescription& point) {
        std::string_view name = point.component;
        // Several points share a name, so each name is taken once; names beyond the 256th are left
        // out.
        if (count == kMostNames || std::find(names, names + count, name) != names + count) return;
        names[count++] = name;
    });
    size = 0;
    for (std::string_view name : std::span(names, count)) {
        // The added 1 copies the terminating zero, so "dg" takes 3 bytes.
        if (buffer) std::memcpy(buffer + size, name.data(), name.size() + 1);
        size += static_cast<int>(name.size()) + 1;
    }
    return kOk;
}

int componentPoints(std::string_view name, unsigned char* bits, int& first, int& last, int& size) {
    const Span span = spanOf(name);
    if (span.empty()) return kBadOption;
    first = static_cast<int>(span.first & kIndexMask);
    last = static_cast<int>(span.last & kIndexMask);
    // One bit per number from `first` to `last`, gaps included: 3 to 20 needs 17 / 8 + 1 = 3
    // bytes.
    size = (last - first) / 8 + 1;
    if (!bits) return kOk;
    forEachLibraryPoint([&](const Component& component, const TracePointDescription& point) {
        // A point that has just its trigger bit set does not count as switched on.
        if (!span.contains(numberOf(point.id)) || !(component.active[point.place] & ~kTraceTrigger)) return;
        const uint32_t bit = (numberOf(point.id) & kIndexMask) - first;
        // Bits are set but not cleared, so the caller's bytes must start as 0. With `first` 3,
        // index 12 is bit 9: byte 1, mask 0x02.
        bits[bit / 8] |= 1 << (bit % 8);
    });
    return kOk;
}

int groupRange(std::string_view group, uint32_t& first, uint32_t& last, uint32_t& cursor) {
    const Span span = spanOf(group);
    if (span.empty()) return kBadOption;
    first = last = 0;
    // The one range is given while the cursor is 0; later calls answer 0 for both ends. A group
    // whose one number is 0 has no range to give.
    if (cursor++ > 0 || span.last == 0) return kOk;
    first = std::max<uint32_t>(span.first, 1);
    last = span.last;
    return kOk;
}

// Arms the points registered now. Unlike a selection this leaves no rule, so libraries that
// register later are not affected.
int armTrigger(std::string_view target) {
    Span range;
    // "tpid(N)" or "tpid(first-last)": a range is armed in one pass over the points, however wide it is.
    const bool byNumber = target.starts_with("tpid(") && target.ends_with(')');
    if (byNumber) {
        // The 6 characters dropped are "tpid(" and ")": "tpid(10-1f)" has 11, which leaves the 5
        // of "10-1f".
        const std::string_view numbers = target.substr(5, target.size() - 6);
        const size_t dash = numbers.find('-');
        std::optional<uint32_t> first = parseHex(numbers.substr(0, dash));
        std::optional<uint32_t> last = dash == numbers.npos ? first : parseHex(numbers.substr(dash + 1));
        if (!first || !last) return kBadOption;
        // A range with its ends reversed contains nothing, so it arms no point and still answers
        // kOk.
        range = {*first, *last};
    } else {
        range = spanOf(target);
    }
    int armed = 0;
    forEachLibraryPoint([&](Component& component, const TracePointDescription& point) {
        if (!range.contains(numberOf(point.id))) return;
        // An atomic OR, so setting the trigger bit does not lose another bit that changes in the
        // same byte meanwhile.
        std::atomic_ref(component.active[point.place]).fetch_or(kTraceTrigger);
        armed++;
    });
    // A range of points may have gaps, so a number without a point is no error; a group without points is.
    if (armed == 0 && !byNumber) complain("no trace group is named \"", target, "\"");
    return armed > 0 || byNumber ? kOk : kBadOption;
}

}  // namespace trx
