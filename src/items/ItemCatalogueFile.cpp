/*
 * Converts between the catalogue's JSON text and an ItemCategoryDatabase. Reading goes from Load
 * through Parse into FileData, a plain copy of the file's layout, and ToDefinition then turns each
 * record's names into enumerations, templates and icons; Load finishes with the validation. Write
 * runs the other way through ToRecord. Both directions share the Fields functions, so they agree
 * on the keys. A bad name costs a warning and one field, while text that cannot be parsed costs
 * the whole catalogue.
 */
#include "items/ItemCatalogueFile.h"

#include "items/CatalogueValidation.h"
#include "items/ItemIcons.h"
#include "platform/core/Template.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace verdant::ItemCatalogueFile {

namespace {

// Supplies the starting values of RecordData, so a number, flag or scale left out of the file gets
// what a fresh ItemDefinition has.
const ItemDefinition kDefaults{};

// One record as the file spells it: names where the game holds enumerations, templates and sprites.
struct RecordData {
    bool isActive = kDefaults.isActive;
    std::string id;
    // For the category, rarity, plantType and the template names, empty means not given;
    // ToDefinition tells that apart from a name it does not know.
    std::string category;
    std::string icon;
    int priceToBuy = kDefaults.priceToBuy;
    int minStock = kDefaults.minStock;
    int maxStock = kDefaults.maxStock;
    float spawnChance = kDefaults.spawnChance;
    std::string rarity;
    std::string seed;
    std::string plantType;
    std::string plant;
    std::string fruit;
    std::string slotPrefab;
    float fruitMinWeight = kDefaults.fruitMinWeight;
    float fruitMaxWeight = kDefaults.fruitMaxWeight;
    float time = kDefaults.time;
    int priceToSell = kDefaults.priceToSell;
    float weight = kDefaults.weight;
    float respawnInterval = kDefaults.respawnInterval;
    float rareWeightChance = kDefaults.rareWeightChance;
    float rareWeightMultiplier = kDefaults.rareWeightMultiplier;
    float fruitWeightVariance = kDefaults.fruitWeightVariance;
    Vec3 startScale = kDefaults.startScale;
    Vec3 endScale = kDefaults.endScale;
    std::string aboutItem;
    bool isShowShop = kDefaults.isShowShop;
    bool IsStack = kDefaults.IsStack;
    std::string decorPref;

    // Lists each key once for both reading and writing. The strings are the file format: after
    // renaming one, existing files fall back to the default for it, since unknown keys are
    // ignored. A new field needs a member, a line here, and a copy in both ToDefinition and
    // ToRecord.
    void Fields(auto& f) {
        f("isActive", isActive);
        f("id", id);
        f("category", category);
        f("icon", icon);
        f("priceToBuy", priceToBuy);
        f("minStock", minStock);
        f("maxStock", maxStock);
        f("spawnChance", spawnChance);
        f("rarity", rarity);
        f("seed", seed);
        f("plantType", plantType);
        f("plant", plant);
        f("fruit", fruit);
        f("slotPrefab", slotPrefab);
        f("fruitMinWeight", fruitMinWeight);
        f("fruitMaxWeight", fruitMaxWeight);
        f("time", time);
        f("priceToSell", priceToSell);
        f("weight", weight);
        f("respawnInterval", respawnInterval);
        f("rareWeightChance", rareWeightChance);
        f("rareWeightMultiplier", rareWeightMultiplier);
        f("fruitWeightVariance", fruitWeightVariance);
        f("startScale", startScale);
        f("endScale", endScale);
        f("aboutItem", aboutItem);
        f("isShowShop", isShowShop);
        f("IsStack", IsStack);
        f("decorPref", decorPref);
    }
};

struct FileData {
    std::vector<RecordData> seedDatabase;
    std::vector<RecordData> fruitDefinitions;
    std::vector<RecordData> decorationDefinitions;
    std::vector<RecordData> petDefinitions;
    std::vector<RecordData> toolDefinitions;

    // The top-level keys of the file; a list that is left out stays empty.
    void Fields(auto& f) {
        f("seedDatabase", seedDatabase);
        f("fruitDefinitions", fruitDefinitions);
        f("decorationDefinitions", decorationDefinitions);
        f("petDefinitions", petDefinitions);
        f("toolDefinitions", toolDefinitions);
    }
};

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Gives null both for an empty name, silently, as most items lack some templates by design of the
// format, and for an unregistered one, with a warning that names the item and the field.
const Template* FindTemplate(const RecordData& r, std::string_view field, const std::string& name) {
    if (name.empty()) return nullptr;
    const Template* t = Templates::Find(name);
    if (!t) {
        Log::Warning("[ItemCatalogue] " + r.id + ": no template named " + Quoted(name) + " for " +
                     std::string(field));
    }
    return t;
}

// Takes the result the caller has already parsed and only decides what to do with it: a value is
// passed on, and nullopt gives the fallback with a warning. A misspelled rarity, for instance, is
// logged with its text and becomes Common.
template <class E>
E Enumerated(const RecordData& r, std::string_view field, const std::string& name, std::optional<E> parsed,
             E fallback) {
    if (parsed) return *parsed;
    Log::Warning("[ItemCatalogue] " + r.id + ": unknown " + std::string(field) + " " + Quoted(name) + ", taken as " +
                 std::string(ToString(fallback)));
    return fallback;
}

// Never rejects a record: whatever cannot be resolved is logged and replaced, so the item still
// enters the catalogue. Warnings start with the record's id, which may itself be empty.
ItemDefinition ToDefinition(const RecordData& r) {
    ItemDefinition d;
    d.isActive = r.isActive;
    d.id = r.id;
    if (r.category.empty()) {
        // The category decides stacking and what the garden accepts, so a silent default would hide a slip.
        Log::Warning("[ItemCatalogue] " + r.id + ": no category, taken as Seed");
    } else {
        d.category = Enumerated(r, "category", r.category, ParseItemCategory(r.category), ItemCategory::Seed);
    }
    // The name is kept beside the resolved icon because ToRecord writes it back and
    // ItemCategoryDatabase::ResolveIcons looks it up again.
    d.iconName = r.icon;
    d.icon = ItemIcons::Resolve(r.icon);
    d.priceToBuy = r.priceToBuy;
    d.minStock = r.minStock;
    d.maxStock = r.maxStock;
    d.spawnChance = r.spawnChance;
    // Rarity and plantType may be left out without a warning and then keep the definition's
    // default; the fallback named here applies only to a name that was given but is unknown.
    if (!r.rarity.empty()) d.rarity = Enumerated(r, "rarity", r.rarity, ParseItemRarity(r.rarity), ItemRarity::Common);
    // The definition holds a plain pointer, so the template must stay registered and alive as long
    // as the catalogue is used.
    d.seed = FindTemplate(r, "seed", r.seed);
    if (!r.plantType.empty()) {
        d.plantType = Enumerated(r, "plantType", r.plantType, ParsePlantType(r.plantType), PlantType::Reusable);
    }
    d.plant = FindTemplate(r, "plant", r.plant);
    d.fruit = FindTemplate(r, "fruit", r.fruit);
    d.slotPrefab = FindTemplate(r, "slotPrefab", r.slotPrefab);
    d.fruitMinWeight = r.fruitMinWeight;
    d.fruitMaxWeight = r.fruitMaxWeight;
    d.time = r.time;
    d.priceToSell = r.priceToSell;
    d.weight = r.weight;
    d.respawnInterval = r.respawnInterval;
    d.rareWeightChance = r.rareWeightChance;
    d.rareWeightMultiplier = r.rareWeightMultiplier;
    d.fruitWeightVariance = r.fruitWeightVariance;
    d.startScale = r.startScale;
    d.endScale = r.endScale;
    d.aboutItem = r.aboutItem;
    d.isShowShop = r.isShowShop;
    d.IsStack = r.IsStack;
    d.decorPref = FindTemplate(r, "decorPref", r.decorPref);
    return d;
}

// Null becomes an empty name, which FindTemplate turns back into null without a warning.
std::string NameOf(const Template* t) { return t ? t->name() : std::string(); }

// The reverse of ToDefinition. A template name that found nothing on reading is already null in
// the definition and is written as empty, whereas an icon keeps its name even if it was not
// resolved.
RecordData ToRecord(const ItemDefinition& d) {
    RecordData r;
    r.isActive = d.isActive;
    r.id = d.id;
    r.category = std::string(ToString(d.category));
    r.icon = d.iconName;
    r.priceToBuy = d.priceToBuy;
    r.minStock = d.minStock;
    r.maxStock = d.maxStock;
    r.spawnChance = d.spawnChance;
    r.rarity = std::string(ToString(d.rarity));
    r.seed = NameOf(d.seed);
    r.plantType = std::string(ToString(d.plantType));
    r.plant = NameOf(d.plant);
    r.fruit = NameOf(d.fruit);
    r.slotPrefab = NameOf(d.slotPrefab);
    r.fruitMinWeight = d.fruitMinWeight;
    r.fruitMaxWeight = d.fruitMaxWeight;
    r.time = d.time;
    r.priceToSell = d.priceToSell;
    r.weight = d.weight;
    r.respawnInterval = d.respawnInterval;
    r.rareWeightChance = d.rareWeightChance;
    r.rareWeightMultiplier = d.rareWeightMultiplier;
    r.fruitWeightVariance = d.fruitWeightVariance;
    r.startScale = d.startScale;
    r.endScale = d.endScale;
    r.aboutItem = d.aboutItem;
    r.isShowShop = d.isShowShop;
    r.IsStack = d.IsStack;
    r.decorPref = NameOf(d.decorPref);
    return r;
}

// Appends in file order and does not merge records with the same id; ItemCategoryDatabase::Find
// then returns the first of them.
void Fill(ItemCategoryDatabase::List& list, const std::vector<RecordData>& records) {
    for (const RecordData& r : records) ItemCategoryDatabase::Append(list, ToDefinition(r));
}

std::vector<RecordData> Records(const ItemCategoryDatabase::List& list) {
    std::vector<RecordData> out;
    for (const auto& item : list) {
        // A list may hold null entries, which have no record to write; the others keep their
        // order.
        if (item) out.push_back(ToRecord(item->def));
    }
    return out;
}

}  // namespace

// Builds the catalogue in two steps, first the whole text into FileData, then the lists. Nothing
// reaches the catalogue until the text has been read completely.
std::shared_ptr<ItemCategoryDatabase> Parse(std::string_view text, std::string_view sourceName) {
    auto catalogue = std::make_shared<ItemCategoryDatabase>();
    FileData data;
    JsonResult read = Json::Read(text, data);
    if (!read) {
        Log::Error("[ItemCatalogue] The item catalogue " + std::string(sourceName) +
                   " cannot be read, the catalogue stays empty: " + read.error);
        // Whatever was read into data before the error is dropped here, so a caller gets no
        // half-filled catalogue.
        return catalogue;
    }
    // The list an item lands in follows from the key it stood under, not from its category field;
    // the two are not compared here.
    Fill(catalogue->seedDatabase, data.seedDatabase);
    Fill(catalogue->fruitDefinitions, data.fruitDefinitions);
    Fill(catalogue->decorationDefinitions, data.decorationDefinitions);
    Fill(catalogue->petDefinitions, data.petDefinitions);
    Fill(catalogue->toolDefinitions, data.toolDefinitions);
    return catalogue;
}

std::shared_ptr<ItemCategoryDatabase> Load(const std::string& path) {
    std::error_code ec;
    std::ifstream in;
    // The error_code form reports a file system problem as false instead of throwing. The check
    // also keeps directories out, which some platforms let a stream open.
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        Log::Error("[ItemCatalogue] The item catalogue file " + path + " cannot be opened, the catalogue stays empty");
        return std::make_shared<ItemCategoryDatabase>();
    }
    std::shared_ptr<ItemCategoryDatabase> catalogue = Parse(text.str(), path);
    // Runs after all five lists are filled, so the checks see the complete catalogue. Parse leaves
    // this step out, so text read directly through it is unchecked.
    ValidateCatalogue(*catalogue);
    return catalogue;
}

// Fills every field of every record, including those that equal the defaults, so the text does not
// depend on later changes to the defaults.
std::string Write(const ItemCategoryDatabase& catalogue) {
    FileData data;
    data.seedDatabase = Records(catalogue.seedDatabase);
    data.fruitDefinitions = Records(catalogue.fruitDefinitions);
    data.decorationDefinitions = Records(catalogue.decorationDefinitions);
    data.petDefinitions = Records(catalogue.petDefinitions);
    data.toolDefinitions = Records(catalogue.toolDefinitions);
    return Json::Write(data);
}

}  // namespace verdant::ItemCatalogueFile
