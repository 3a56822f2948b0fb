/*
 * Keeps a process-wide table of named materials and turns JSON into Material values. A lookup by
 * name first pulls in the project's materials file, which passes through LoadFile, LoadJson and
 * Register into the table. Scene fields enter through FieldCodec, which either shares a table
 * entry or builds a separate material. Both JSON routes go through ReadMaterial, so they obey the
 * same checks.
 */
#include "engine/render/material.hpp"

#include <map>

#include "engine/core/log.hpp"
#include "engine/data/resources.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/json_text.hpp"

namespace engine {

namespace {

struct Registry {
    // std::less<> lets Get search with a string_view without building a std::string.
    std::map<std::string, std::shared_ptr<Material>, std::less<>> named;
    bool fileRead = false;  // assets/materials.json looked at (found or not)
};

Registry& Shared() {
    static Registry registry;
    return registry;
}

// Reads the project's materials file once; a missing file is normal, a bad one is reported.
void ReadAssetsFileOnce() {
    Registry& registry = Shared();
    if (registry.fileRead) return;
    // Set before loading, so a file that fails is reported once and not retried on every Get;
    // Clear resets it.
    registry.fileRead = true;
    const std::filesystem::path file = Resources::AssetsRoot() / "materials.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::string error;
    if (!Materials::LoadFile(file, &error)) Log::Error(error);
}

bool ReadMaterial(Material& out, const nlohmann::json& value, ReadContext& context) {
    if (!ReadRecord(RecordOf<Material>(), &out, value, context)) return false;
    // Written as a negated comparison so that NaN is rejected along with 0 and negative values.
    if (!(out.grainScale > 0.0f)) {
        context.PushField("grainScale");
        context.Fail("must be above 0");
        context.PopField();
        return false;
    }
    return true;
}

}  // namespace

namespace Materials {

std::shared_ptr<Material> Get(std::string_view name) {
    // Must precede the lookup. Because the file loads this late, its entries replace same-named
    // ones registered before the first Get.
    ReadAssetsFileOnce();
    Registry& registry = Shared();
    auto it = registry.named.find(name);
    return it == registry.named.end() ? nullptr : it->second;
}

std::shared_ptr<Material> Register(std::string name, Material material) {
    material.name = name;
    auto shared = std::make_shared<Material>(std::move(material));
    // Replaces the pointer, not the object: holders of the earlier material keep it unchanged. The
    // name is moved only here, after material.name took its copy.
    Shared().named[std::move(name)] = shared;
    return shared;
}

std::shared_ptr<Material> Default() {
    // Lives outside the registry, so Clear doesn't drop it and Get("Default") doesn't find it.
    static const std::shared_ptr<Material> white = [] {
        auto m = std::make_shared<Material>();
        m->name = "Default";
        return m;
    }();
    return white;
}

bool LoadFile(const std::filesystem::path& file, std::string* error) {
    std::string why;
    const std::optional<std::string> text = ReadFileText(file, kAssetLimits, &why);
    if (!text) {
        if (error) *error = file.string() + ": can't open the file (" + why + ")";
        return false;
    }
    const std::optional<nlohmann::json> document = ParseJson(*text, &why);
    if (!document) {
        if (error) *error = file.string() + ": " + why;
        return false;
    }
    return LoadJson(*document, file.string(), error);
}

bool LoadJson(const nlohmann::json& document, const std::string& file, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = file + ": " + message;
        return false;
    };
    // The order matters: operator[] on a const document requires the key to exist, so contains
    // runs first.
    if (!document.is_object() || !document.contains("materials") || !document["materials"].is_object())
        return fail("expected {\"materials\": {\"Name\": {...}}}");
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "materials") return fail("unknown key \"" + it.key() + "\"");

    // Read everything first, so a bad entry leaves the registry as it was.
    std::vector<std::pair<std::string, Material>> read;
    for (auto it = document["materials"].begin(); it != document["materials"].end(); ++it) {
        ReadContext context;
        Material material;
        if (!ReadMaterial(material, it.value(), context)) {
            std::string where = it.key();
            // With file "m.json", entry "Felt" and failed field "grainScale", the message reads
            // "m.json: Felt: grainScale: must be above 0".
            if (!context.FailedField().empty()) where += ": " + context.FailedField();
            return fail(where + ": " + context.Message());
        }
        read.emplace_back(it.key(), std::move(material));
    }
    for (auto& [name, material] : read) Register(name, std::move(material));
    return true;
}

void Clear() {
    Registry& registry = Shared();
    registry.named.clear();
    registry.fileRead = false;
}

}  // namespace Materials

bool FieldCodec<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& out, const nlohmann::json& value,
                                                 ReadContext& context) {
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        std::shared_ptr<Material> named = Materials::Get(name);
        // The comma operator records the failure, then returns false; out keeps its previous
        // value.
        if (!named) return context.Fail("no material is named \"" + name + "\""), false;
        out = std::move(named);
        return true;
    }
    if (value.is_object()) {
        // Never registered, and its name stays empty because Reflect doesn't list that field.
        // Filling a fresh object leaves out untouched if reading fails.
        auto inline_material = std::make_shared<Material>();
        if (!ReadMaterial(*inline_material, value, context)) return false;
        out = std::move(inline_material);
        return true;
    }
    return context.Fail("expected a material name or a material object, found " + std::string(JsonTypeName(value))),
           false;
}

}  // namespace engine
