/*
 * Runs the records one by one through CheckRecord, which tests prices and stock for every category
 * and then the templates its category needs. A separate pass looks up the tool ids. Findings
 * gather in one list, so a single record can appear several times, and they are logged together at
 * the end. The catalogue itself is left unchanged; what to do about a problem is up to the caller.
 */
#include "items/CatalogueValidation.h"

#include "items/IFruitSource.h"
#include "platform/core/Engine.h"

namespace verdant {

namespace {

// The fruit id a plant template's slots name, or null when the template has no fruit-slot component.
const IFruitSource* FruitSourceOf(const Template& plant) {
    // Reads the template's prototype, so no plant has to be instantiated for the check.
    return plant.Prototype().GetComponentInChildren<IFruitSource>(true);
}

void CheckRecord(const ItemCategoryDatabase& catalogue, const ItemDefinition& d, std::vector<CatalogueProblem>& out) {
    auto report = [&](std::string problem) { out.push_back({d.id, std::move(problem)}); };
    if (d.priceToBuy < 0) report("negative priceToBuy " + std::to_string(d.priceToBuy));
    if (d.priceToSell < 0) report("negative priceToSell " + std::to_string(d.priceToSell));
    // Equal bounds pass: 3 and 3 is a fixed stock, while 5 and 3 is reported.
    if (d.minStock > d.maxStock) {
        report("minStock " + std::to_string(d.minStock) + " above maxStock " + std::to_string(d.maxStock));
    }
    switch (d.category) {
        case ItemCategory::Seed:
            // Each test relies on the one before it (template, then fruit source, then fruit
            // item), so a reusable seed gets at most one report from this chain.
            if (d.plantType == PlantType::Reusable) {
                if (!d.plant) {
                    report("reusable seed without a plant template");
                } else if (const IFruitSource* source = FruitSourceOf(*d.plant); !source) {
                    report("reusable seed whose plant template \"" + d.plant->name() + "\" names no fruit item");
                } else {
                    const std::string fruitId(source->FruitItemId());
                    const Item* fruit = catalogue.Find(fruitId);
                    // An unknown id and an id of another category share one report, which quotes
                    // the id the plant names.
                    if (!fruit || fruit->def.category != ItemCategory::Fruit) {
                        report("reusable seed whose plant grows \"" + fruitId + "\", which is not a Fruit item");
                    }
                }
            } else if (!d.fruit) {
                report("single-use seed without a fruit template");
            }
            break;
        case ItemCategory::Fruit:
            if (!d.fruit) report("fruit without a fruit template");
            break;
        case ItemCategory::Decoration:
            // Two independent tests, so a decoration lacking both templates is reported twice.
            if (!d.decorPref) report("decoration without a decorPref template (placing it)");
            if (!d.seed) report("decoration without a seed template (restoring it from the garden save)");
            break;
        case ItemCategory::Pet:
        case ItemCategory::Tool:
            break;
    }
}

}  // namespace

std::vector<CatalogueProblem> ValidateCatalogue(const ItemCategoryDatabase& catalogue) {
    std::vector<CatalogueProblem> problems;
    for (const Item* item : catalogue.Combined()) CheckRecord(catalogue, item->def, problems);
    // CheckRecord sees only records that exist, so an absent tool has to be searched for by id. A
    // tool id filed under another category is caught here too.
    for (const char* tool : {"Shovel", "Pickaxe", "Watering", "Axe"}) {
        const Item* found = catalogue.Find(tool);
        if (!found) {
            problems.push_back({tool, "tool missing from the catalogue"});
        } else if (found->def.category != ItemCategory::Tool) {
            problems.push_back({tool, "tool id whose record is a " + std::string(ToString(found->def.category)) +
                                          ", not a Tool"});
        }
    }
    for (const CatalogueProblem& p : problems) Log::Warning("[ItemCatalogue] " + p.itemId + ": " + p.problem);
    return problems;
}

}  // namespace verdant
