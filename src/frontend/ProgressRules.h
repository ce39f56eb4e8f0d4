#pragma once
// The game's rules over the stored progress, shared by every screen that sells vehicles,
// pays cash or opens levels, so that a vehicle bought on one screen is owned on all.

class SettingsStore;

/// The stored status of vehicle `vehicle`: 1 for vehicle 1 (owned from the start, no key),
/// else "Bus<N>Status" (default 0). Values other than 0 and 1 mean neither owned nor locked.
int vehicleStatus(const SettingsStore& store, int vehicle);

enum class PurchaseResult { Bought, NotEnoughCash, NotForSale };

/// Sells a locked vehicle: only when its status is 0 and the cash covers `price` does it
/// store the ownership and the reduced cash; otherwise it writes nothing.
PurchaseResult buyVehicle(SettingsStore& store, int vehicle, int price);

/// What a purchase dialog remembers: the vehicle and price it was opened for, so that the
/// confirmation buys that vehicle whatever the screen shows by then.
class PendingPurchase {
public:
    /// Starts the purchase; true when the cash covers the price (the purchase dialog shows),
    /// false when it does not (the not-enough-cash dialog shows) and nothing is pending.
    bool open(const SettingsStore& store, int vehicle, int price);
    /// Buys the pending vehicle if the cash still covers its price; NotForSale when nothing
    /// was pending. Nothing is pending afterwards.
    PurchaseResult confirm(SettingsStore& store);
    void cancel() { vehicle_ = 0; }
    bool pending() const { return vehicle_ != 0; }
    int vehicle() const { return vehicle_; }

private:
    int vehicle_ = 0, price_ = 0;
};

/// Adds to "UserCash" (saturating, never past the integer range) and returns the new amount.
int addCash(SettingsStore& store, int amount);

/// Whether level `level` may be started: 1 to "totalLevels", at most the 10 levels that exist.
bool isLevelUnlocked(const SettingsStore& store, int level);

/// Levels the player has completed: "totalLevels" minus 1, from 0 to the 10 levels that exist.
/// Unlike "CurrentLevel", it does not move when a level is replayed or merely chosen.
int levelsCompleted(const SettingsStore& store);
