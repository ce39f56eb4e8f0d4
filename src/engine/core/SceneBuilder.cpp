/*
 * Turns parsed JSON into detached node trees and joins them to the scene in one step at the end.
 * Reader walks the JSON recursively: a node starts from its own name or from a template, and its
 * remaining keys are applied on top. References between nodes are only recorded during the walk;
 * resolve binds them once the whole tree exists. The current path, file and owner are state shared
 * between the steps, so a step that changes them must put them back. A build starts with setFile,
 * and a failed one ends with takeError, which empties the Reader for the next.
 */
#include "engine/core/SceneBuilder.h"

#include <map>

#include "engine/core/FieldCodecs.h"
#include "engine/core/TextFile.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace {
constexpr int kMaxTemplateDepth = 16;  ///< templates inside templates; deeper means a cycle
// Nodes inside nodes, templates included: each level takes stack, so a hostile file must not
// choose the depth. The count bounds what a few templates fanning out can ask for.
constexpr int kMaxNodeDepth = 64;
constexpr size_t kMaxNodes = 50000;  ///< per scene or template built

// Works in one pass, so a tilde it writes is not escaped again: "a/b" becomes "a~1b" and "~1"
// becomes "~01".
std::string escapePointer(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}
}  // namespace

class SceneBuilder::Reader : public FieldReader {
public:
    Reader(Scene& scene, TemplateSource templates) : scene_(scene), templates_(std::move(templates)) {}

    // Keeps the first message and ignores later ones. The text is composed at once, because file_
    // and path_ change as the calls unwind. It returns false so that a caller can fail and return
    // in one statement.
    bool fail(std::string_view expected) override {
        if (error_.empty()) error_ = file_ + ": " + pointer() + ": expected " + std::string(expected);
        return false;
    }
    void pushPath(std::string_view segment) override { path_.emplace_back(segment); }
    void popPath() override { path_.pop_back(); }
    // Stores the owner, file and pointer of this moment with the request, since they will have
    // moved on when resolve runs. The target may be a node that is not built yet.
    void deferNode(std::string path, std::string expected, std::function<bool(SceneNode&)> assign) override {
        deferred_.push_back({std::move(path), std::move(expected), std::move(assign), owner_, file_, pointer()});
    }

    std::string pointer() const {
        std::string p;
        for (auto& s : path_) p += "/" + escapePointer(s);
        return p.empty() ? "/" : p;
    }
    bool ok() const { return error_.empty(); }

    // Builds one node (and its subtree) detached from the scene.
    std::unique_ptr<SceneNode> buildNode(const Json& j, int depth) {
        if (!j.is_object()) return failNull("a node object");
        // nesting_ counts open buildNode calls, so 64 levels pass and the 65th is refused. A
        // template instance uses two levels, its own and that of the template's root, and adds two
        // to nodeCount_ as well.
        if (nesting_ >= kMaxNodeDepth)
            return failNull("nodes nested at most " + std::to_string(kMaxNodeDepth) + " deep, templates included");
        if (++nodeCount_ > kMaxNodes)
            return failNull("at most " + std::to_string(kMaxNodes) + " nodes in one build, templates included");
        // buildNodeBody has many early returns; changing the counter around the call keeps it
        // balanced on all of them.
        ++nesting_;
        auto node = buildNodeBody(j, depth);
        --nesting_;
        return node;
    }

    std::unique_ptr<SceneNode> buildNodeBody(const Json& j, int depth) {
        static const char* kKeys[] = {"name", "tag", "active", "dialog", "position", "rotation", "scale",
                                      "components", "children", "prefab", "overrides"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) known = known || it.key() == k;
            if (!known) {
                PathScope s(*this, it.key());
                return failNull("a node key (name, tag, active, dialog, position, rotation, scale, "
                                "components, children, prefab, overrides)");
            }
        }
        std::unique_ptr<SceneNode> node;
        // With a prefab, the template's root, already complete with its own keys, becomes this
        // node and the instance's keys go over it. A name is optional then, because the template
        // has supplied one.
        if (auto p = j.find("prefab"); p != j.end()) {
            PathScope s(*this, "prefab");
            if (!p->is_string()) return failNull("a template name");
            node = buildFromTemplate(p->get<std::string>(), depth);
            if (!node) return nullptr;
        } else {
            auto n = j.find("name");
            PathScope s(*this, "name");
            if (n == j.end() || !n->is_string()) return failNull("a node name (string)");
            node = scene_.createDetached(n->get<std::string>());
            // Only nodes created here are stamped; a template's root keeps the template's file,
            // because file_ was switched while it was built.
            node->setSourceFile(sharedFile());
        }
        if (!applyNodeKeys(*node, j)) return nullptr;
        return node;
    }

    // Applies the keys in a fixed order, whatever their order in the JSON. Absent keys leave the
    // node as it is, so an instance can change just a part of its template. Components and
    // children are added to those the template brought and do not replace them.
    bool applyNodeKeys(SceneNode& node, const Json& j) {
        if (auto n = j.find("name"); n != j.end()) {
            PathScope s(*this, "name");
            if (!n->is_string()) return fail("a node name (string)");
            node.setName(n->get<std::string>());
        }
        if (auto t = j.find("tag"); t != j.end()) {
            PathScope s(*this, "tag");
            std::string tag;
            if (!readJson(*t, tag, *this)) return false;
            node.setTag(tag);
        }
        if (!readFlag(j, "active", [&](bool v) { node.setActive(v); })) return false;
        if (!readFlag(j, "dialog", [&](bool v) { node.setDialog(v); })) return false;
        if (!readTransform(node, j)) return false;

        if (auto comps = j.find("components"); comps != j.end()) {
            PathScope s(*this, "components");
            if (!comps->is_array()) return fail("an array of components");
            for (size_t i = 0; i < comps->size(); ++i) {
                PathScope si(*this, std::to_string(i));
                if (!buildComponent(node, (*comps)[i])) return false;
            }
        }
        if (auto kids = j.find("children"); kids != j.end()) {
            PathScope s(*this, "children");
            if (!kids->is_array()) return fail("an array of nodes");
            for (size_t i = 0; i < kids->size(); ++i) {
                PathScope si(*this, std::to_string(i));
                auto child = buildNode((*kids)[i], currentDepth_);
                if (!child) return false;
                scene_.attach(std::move(child), &node);  // detached parent: no moments yet
            }
        }
        // Overrides come last so that their paths can also reach the children added just above.
        if (auto ov = j.find("overrides"); ov != j.end()) {
            PathScope s(*this, "overrides");
            if (!ov->is_array()) return fail("an array of overrides");
            for (size_t i = 0; i < ov->size(); ++i) {
                PathScope si(*this, std::to_string(i));
                if (!applyOverride(node, (*ov)[i])) return false;
            }
        }
        return true;
    }

    bool readTransform(SceneNode& node, const Json& j) {
        Vec3 v;
        if (auto p = j.find("position"); p != j.end()) {
            PathScope s(*this, "position");
            if (!readJson(*p, v, *this)) return false;
            node.setLocalPosition(v);
        }
        if (auto r = j.find("rotation"); r != j.end()) {
            PathScope s(*this, "rotation");
            if (!readJson(*r, v, *this)) return false;
            node.setLocalEulerAngles(v);
        }
        if (auto sc = j.find("scale"); sc != j.end()) {
            PathScope s(*this, "scale");
            if (!readJson(*sc, v, *this)) return false;
            node.setLocalScale(v);
        }
        return true;
    }

    // A missing key counts as success and the setter is not called, so the flag keeps its earlier
    // value.
    template <class Fn> bool readFlag(const Json& j, const char* key, Fn&& set) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        PathScope s(*this, key);
        bool v = false;
        if (!readJson(*it, v, *this)) return false;
        set(v);
        return true;
    }

    bool buildComponent(SceneNode& node, const Json& j) {
        if (!j.is_object()) return fail("a component object");
        auto t = j.find("type");
        if (t == j.end() || !t->is_string()) {
            PathScope s(*this, "type");
            return fail("a component type name");
        }
        const TypeInfo* info = ComponentRegistry::instance().find(t->get<std::string>());
        if (!info || !info->create) {
            PathScope s(*this, "type");
            return fail("a registered component type (\"" + t->get<std::string>() + "\" is unknown)");
        }
        std::unique_ptr<Component> c = info->create();
        Component* raw = c.get();
        // Adding must come before reading the fields: addComponent sets the component's node,
        // which readComponentFields takes as the owner of deferred references. The raw pointer
        // stays usable because the node now owns that same object.
        node.addComponent(std::move(c));  // detached node: no moments yet
        return readComponentFields(*raw, j, /*allowType=*/true);
    }

    // Treats a key as "enabled" or as an entry of the type's field table and stops at the first
    // failure. With allowType, "type" is skipped because it only chose the component. The loop
    // ends through ok and not through a return, so owner_ is restored on failure too.
    bool readComponentFields(Component& c, const Json& j, bool allowType) {
        if (!j.is_object()) return fail("an object of fields");
        SceneNode* savedOwner = owner_;
        owner_ = &c.node();
        bool ok = true;
        for (auto it = j.begin(); it != j.end() && ok; ++it) {
            if (allowType && it.key() == "type") continue;
            PathScope s(*this, it.key());
            if (it.key() == "enabled") {
                bool on = true;
                ok = readJson(it.value(), on, *this);
                c.setEnabled(on);
                continue;
            }
            const FieldTable::Field* f = c.typeInfo().fields.find(it.key());
            ok = f ? readField(*f->codec, it.value(), f->locate(static_cast<void*>(&c)), *this)
                   : fail("a field of " + c.typeInfo().name);
        }
        owner_ = savedOwner;
        return ok;
    }

    bool applyOverride(SceneNode& root, const Json& j) {
        if (!j.is_object()) return fail("an override object {\"node\", \"component\", \"fields\"}");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (k != "node" && k != "component" && k != "fields" && k != "active" && k != "position" &&
                k != "rotation" && k != "scale" && k != "tag") {
                PathScope s(*this, k);
                return fail("an override key (node, component, fields, active, position, rotation, scale, tag)");
            }
        }
        SceneNode* target = &root;
        if (auto n = j.find("node"); n != j.end()) {
            PathScope s(*this, "node");
            if (!n->is_string()) return fail("a node path inside the instance");
            target = root.findChild(n->get<std::string>());
            if (!target) return fail("a node path inside the instance (\"" + n->get<std::string>() + "\" not found)");
        }
        if (auto t = j.find("tag"); t != j.end()) {
            PathScope s(*this, "tag");
            if (!t->is_string()) return fail("a string");
            target->setTag(t->get<std::string>());
        }
        if (!readFlag(j, "active", [&](bool v) { target->setActive(v); })) return false;
        if (!readTransform(*target, j)) return false;
        auto f = j.find("fields");
        if (f == j.end()) return true;
        auto c = j.find("component");
        PathScope s(*this, "component");
        if (c == j.end() || !c->is_string()) return fail("the component type the fields belong to");
        Component* comp = nullptr;
        // With several components of one type, the first in order is the one changed.
        for (auto& cc : target->components())
            if (cc->typeInfo().name == c->get<std::string>()) { comp = cc.get(); break; }
        if (!comp) return fail("a component the node has (no \"" + c->get<std::string>() + "\")");
        PathScope sf(*this, "fields");
        path_.erase(path_.end() - 2);  // report ".../fields/x", not ".../component/fields/x"
        bool ok = readComponentFields(*comp, *f, false);
        // Puts the segment back so that the two open scopes pop one entry each. Without it, the
        // path would be one short and the second pop would remove the override's index.
        path_.insert(path_.end() - 1, "component");
        return ok;
    }

    // Builds the template as a document of its own: path_ starts empty and file_ names the
    // template, so errors point into the template and not at the instance. The document from
    // templates_ must stay valid while nested templates are fetched, because the walk is still
    // reading it.
    std::unique_ptr<SceneNode> buildFromTemplate(const std::string& name, int depth) {
        // The outermost template arrives with depth 0, so a chain of 16 passes and the 17th is
        // refused.
        if (depth >= kMaxTemplateDepth) return failNull("templates nested less deeply (a template includes itself?)");
        std::string file, error;
        const Json* doc = templates_(name, file, error);
        if (!doc) return failNull(error.empty() ? "a known template" : error);
        std::string savedFile = file_;
        std::vector<std::string> savedPath;
        savedPath.swap(path_);
        file_ = file;
        int savedDepth = currentDepth_;
        // applyNodeKeys hands this value to the template's children; the argument below covers
        // only the template's root.
        currentDepth_ = depth + 1;
        auto node = buildNode(*doc, depth + 1);
        currentDepth_ = savedDepth;
        file_ = savedFile;
        path_.swap(savedPath);
        return node;
    }

    /// Resolves every deferred reference; roots are the new top-level nodes.
    bool resolve(const std::vector<SceneNode*>& newRoots) {
        // All new nodes exist by now, so a reference may point forwards, backwards or into another
        // root. assign can still refuse a node that was found, and both cases give the same
        // message.
        for (auto& d : deferred_) {
            // "" would bind the owner's own node; null is the way to say "none".
            SceneNode* target = d.path.empty() ? nullptr : resolvePath(d.owner, d.path, newRoots);
            if (!target || !d.assign(*target)) {
                if (error_.empty())
                    error_ = d.file + ": " + d.pointer + ": expected " + d.expected + " (\"" + d.path + "\")";
                return false;
            }
        }
        deferred_.clear();
        return true;
    }

    /// "/A/B" from the scene root; "B/C", "../D" from `owner`. Going up past a top-level node
    /// continues from the scene root, so siblings at the top reach each other.
    SceneNode* resolvePath(SceneNode* owner, std::string_view p, const std::vector<SceneNode*>& newRoots) const {
        // From /A/B the path "../C" drops "../", moves to A and looks up "C" there. From a
        // top-level A, "../D/E" has no parent to move to, so "D/E" is looked up among the
        // top-level nodes.
        if (p.empty() || p.front() != '/') {
            SceneNode* cur = owner;
            while (cur && (p == ".." || p.rfind("../", 0) == 0)) {
                p.remove_prefix(p.size() >= 3 ? 3 : 2);
                if (!cur->parent()) return resolveFromTop(p, newRoots);
                cur = cur->parent();
            }
            return cur ? cur->findChild(p) : nullptr;
        }
        p.remove_prefix(1);
        return resolveFromTop(p, newRoots);
    }

    // New roots are searched first: they are not yet children of the scene root, and they win over
    // an existing node of the same name. If a node matches by name but lacks the rest of the path,
    // the search goes on to the next one with that name.
    SceneNode* resolveFromTop(std::string_view p, const std::vector<SceneNode*>& newRoots) const {
        size_t slash = p.find('/');
        std::string_view first = p.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
        for (SceneNode* r : newRoots)
            if (r->name() == first)
                if (SceneNode* hit = r->findChild(rest)) return hit;
        const SceneNode& root = scene_.root();
        for (size_t i = 0; i < root.childCount(); ++i)
            if (root.child(i)->name() == first)
                if (SceneNode* hit = root.child(i)->findChild(rest)) return hit;
        return nullptr;
    }

    // Also drops the pending references, since their owners are nodes that are destroyed with the
    // failed build.
    std::string takeError() {
        std::string e;
        e.swap(error_);
        deferred_.clear();
        return e;
    }

    /// The current file's name, one copy for all its nodes.
    std::shared_ptr<const std::string> sharedFile() {
        std::shared_ptr<const std::string>& shared = files_[file_];
        if (!shared) shared = std::make_shared<const std::string>(file_);
        return shared;
    }

    // Resets the path and the per-build counters. error_ and deferred_ are left alone, as the
    // previous build has emptied them through resolve or takeError.
    void setFile(const std::string& f) {
        file_ = f;
        path_.clear();
        nesting_ = 0;
        nodeCount_ = 0;
    }
    Scene& scene() { return scene_; }

    // Keeps a segment on the path for the length of a block. popPath removes whatever is last, so
    // scopes must close in reverse order and path_ must be as long at the end as at the start.
    struct PathScope {
        PathScope(Reader& r, std::string_view seg) : r_(r) { r_.pushPath(seg); }
        ~PathScope() { r_.popPath(); }
        Reader& r_;
    };

private:
    std::unique_ptr<SceneNode> failNull(std::string_view expected) {
        fail(expected);
        return nullptr;
    }

    struct Deferred {
        std::string path, expected;
        std::function<bool(SceneNode&)> assign;
        SceneNode* owner;
        std::string file, pointer;
    };

    Scene& scene_;
    TemplateSource templates_;
    std::string file_, error_;
    std::map<std::string, std::shared_ptr<const std::string>> files_;
    std::vector<std::string> path_;
    std::vector<Deferred> deferred_;
    // Set only while a component's fields are being read.
    SceneNode* owner_ = nullptr;
    int currentDepth_ = 0;
    int nesting_ = 0;
    size_t nodeCount_ = 0;
};

SceneBuilder::SceneBuilder(Scene& scene, TemplateSource templates)
    : reader_(std::make_unique<Reader>(scene, std::move(templates))) {}

SceneBuilder::~SceneBuilder() = default;

std::string SceneBuilder::buildScene(const nlohmann::json& doc, const std::string& file) {
    Reader& r = *reader_;
    r.setFile(file);
    if (!doc.is_object() || !doc.contains("nodes")) {
        r.fail("an object with \"nodes\"");
        return r.takeError();
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "nodes" && it.key() != "comment") {
            Reader::PathScope s(r, it.key());
            r.fail("only \"nodes\" (and \"comment\") at the top");
            return r.takeError();
        }
    }
    // Relies on the contains check above: on a const JSON object, operator[] requires the key to
    // exist.
    const Json& nodes = doc["nodes"];
    Reader::PathScope s(r, "nodes");
    if (!nodes.is_array()) {
        r.fail("an array of nodes");
        return r.takeError();
    }
    // built owns the trees until attachAll takes them, so an early return destroys them. roots
    // holds plain pointers to the same nodes for resolve.
    std::vector<std::unique_ptr<SceneNode>> built;
    std::vector<SceneNode*> roots;
    for (size_t i = 0; i < nodes.size(); ++i) {
        Reader::PathScope si(r, std::to_string(i));
        auto n = r.buildNode(nodes[i], 0);
        if (!n) return r.takeError();
        roots.push_back(n.get());
        built.push_back(std::move(n));
    }
    if (!r.resolve(roots)) return r.takeError();
    r.scene().attachAll(std::move(built));
    return {};
}

// Here the document is itself the node, with no "nodes" array around it. During resolve the new
// root counts as top-level, although it is attached under parent afterwards. out is written only
// on success.
std::string SceneBuilder::buildTemplate(const nlohmann::json& doc, const std::string& file, SceneNode* parent,
                                        SceneNode** out) {
    Reader& r = *reader_;
    r.setFile(file);
    auto n = r.buildNode(doc, 0);
    if (!n) return r.takeError();
    if (!r.resolve({n.get()})) return r.takeError();
    *out = &r.scene().attach(std::move(n), parent);
    return {};
}

bool parseJsonFile(const std::filesystem::path& path, const std::string& shownName, nlohmann::json& out,
                   std::string& error) {
    std::string text;
    if (error = readTextFile(path, shownName, text); !error.empty()) return false;
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = shownName + ": /: expected valid JSON (byte " + std::to_string(e.byte) + ")";
        return false;
    } catch (const nlohmann::json::exception&) {
        // parse_error derives from this type, so its handler has to stand first. What is left for
        // this one includes a number such as 1e999, which does not fit a double.
        error = shownName + ": /: expected valid JSON with numbers in range";
        return false;
    }
    return true;
}
