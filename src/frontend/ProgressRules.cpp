/*
 * Applies the rules for cash, ownership and unlocked levels directly to the store, keeping no copy
 * of it. A purchase runs from open to confirm, and confirm goes through buyVehicle, which reads
 * status and cash again because either may have changed in between.
 */
#include "frontend/ProgressRules.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "frontend/ProgressKeys.h"
#include "platform/SettingsStore.h"

int vehicleStatus(const SettingsStore& store, int vehicle) {
    if (vehicle == 1) return kBusOwned;
    return store.getInt(busStatusKey(vehicle), kBusStatusDefault);
}

PurchaseResult buyVehicle(SettingsStore& store, int vehicle, int price) {
    if (vehicle < 2 || vehicle > kVehicleCount || price < 0 || vehicleStatus(store, vehicle) != kBusLocked)
        return PurchaseResult::NotForSale;
    int cash = store.getInt(kUserCash, kUserCashDefault);
    if (cash < price) return PurchaseResult::NotEnoughCash;
    store.setInt(busStatusKey(vehicle), kBusOwned);
    // Cannot go below 0, since the price is neither negative nor above the cash by now.
    store.setInt(kUserCash, cash - price);
    return PurchaseResult::Bought;
}

bool PendingPurchase::open(const SettingsStore& store, int vehicle, int price) {
    bool affordable = store.getInt(kUserCash, kUserCashDefault) >= price;
    vehicle_ = affordable ? vehicle : 0;
    price_ = price;
    return affordable;
}

PurchaseResult PendingPurchase::confirm(SettingsStore& store) {
    int vehicle = vehicle_;
    // Cleared before the sale is tried, so a second confirm returns NotForSale whatever the first
    // one's result was.
    vehicle_ = 0;
    return vehicle == 0 ? PurchaseResult::NotForSale : buyVehicle(store, vehicle, price_);
}

int addCash(SettingsStore& store, int amount) {
    // Summed in 64 bits because 2147483647 + 500 would overflow an int; the clamp then keeps
    // 2147483647.
    int64_t sum = int64_t(store.getInt(kUserCash, kUserCashDefault)) + amount;
    int cash = static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
    store.setInt(kUserCash, cash);
    return cash;
}

bool isLevelUnlocked(const SettingsStore& store, int level) {
    // The stored total reaches 11 after the last level, and the cap keeps level 11 from counting
    // as unlocked.
    int unlocked = std::min(store.getInt(kTotalLevels, kTotalLevelsDefault), kLevelCount);
    return level >= 1 && level <= unlocked;
}

int levelsCompleted(const SettingsStore& store) {
    // A total of 11 gives 10, and a total of 0 gives 0 rather than -1.
    return std::clamp(store.getInt(kTotalLevels, kTotalLevelsDefault) - 1, 0, kLevelCount);
}
