/*
 * Draws the settings window and edits the caller's DesktopSettings in place, returning whether
 * anything changed. Rebinding a key spans two calls: a click in draw stores the action and slot in
 * waiting_, and the next key handed to takeKey fills that slot and ends the wait.
 */
#include "desktop/SettingsScreen.h"

#include <string>

#include <SDL.h>
#include <imgui.h>

// Returns true when the key was used up here, which is not the same as `changed`: Escape ends the
// wait and returns true with `changed` false.
bool SettingsScreen::takeKey(int scancode, DesktopSettings& settings, bool& changed) {
    changed = false;
    if (!waiting_) return false;
    // These keys are swallowed without ending the wait, so they can't be bound here.
    if (scancode == SDL_SCANCODE_F1 || scancode == SDL_SCANCODE_F2 || scancode == SDL_SCANCODE_F3) return true;
    if (scancode == SDL_SCANCODE_BACKSPACE || scancode == SDL_SCANCODE_DELETE) {
        settings.bindings.clear(waiting_->action, waiting_->slot);
        changed = true;
    } else if (scancode != SDL_SCANCODE_ESCAPE) {
        settings.bindings.bind(waiting_->action, waiting_->slot, scancode);
        changed = true;
    }
    waiting_.reset();
    return true;
}

bool SettingsScreen::draw(DesktopSettings& s, const std::vector<WindowSize>& sizes) {
    if (!open_) return false;
    bool changed = false;
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos({io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f}, ImGuiCond_Always, {0.5f, 0.5f});
    ImGui::SetNextWindowSize({520, 0}, ImGuiCond_Always);
    if (!ImGui::Begin("Settings (F2)", &open_, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
        // ImGui needs End after every Begin, even when Begin returns false.
        ImGui::End();
        return false;
    }
    if (ImGui::CollapsingHeader("Display", ImGuiTreeNodeFlags_DefaultOpen)) {
        // A width of 0 stands for the desktop default.
        std::string current = s.width ? std::to_string(s.width) + " x " + std::to_string(s.height) : "Desktop default";
        if (ImGui::BeginCombo("Window size", current.c_str())) {
            if (ImGui::Selectable("Desktop default", s.width == 0)) {
                s.width = s.height = 0;
                changed = true;
            }
            for (WindowSize size : sizes) {
                std::string label = std::to_string(size.width) + " x " + std::to_string(size.height);
                if (ImGui::Selectable(label.c_str(), size.width == s.width && size.height == s.height)) {
                    s.width = size.width;
                    s.height = size.height;
                    changed = true;
                }
            }
            ImGui::EndCombo();
        }
        const struct {
            float scale;
            const char* label;
        } scales[] = {{0, "Automatic"}, {0.5f, "50 %"}, {0.75f, "75 %"}, {1, "100 %"}};
        // A stored scale that matches no row, such as 0.6, shows this label and stays as it is
        // until a row is picked. The exact float comparison works because 0, 0.5, 0.75 and 1 have
        // exact binary forms.
        const char* shown = "Automatic";
        for (auto& o : scales)
            if (o.scale == s.renderScale) shown = o.label;
        if (ImGui::BeginCombo("3D resolution", shown)) {
            for (auto& o : scales)
                if (ImGui::Selectable(o.label, o.scale == s.renderScale)) {
                    s.renderScale = o.scale;
                    changed = true;
                }
            ImGui::EndCombo();
        }
        // The |= matters: with a short-circuiting || the later checkboxes would not be drawn once
        // `changed` is true.
        changed |= ImGui::Checkbox("Fullscreen (F11)", &s.fullscreen);
        changed |= ImGui::Checkbox("Vertical sync", &s.vsync);
        changed |= ImGui::Checkbox("Frame-time overlay (F3)", &s.frameStats);
    }
    if (ImGui::CollapsingHeader("Sound and play", ImGuiTreeNodeFlags_DefaultOpen)) {
        // The slider edits a copy in percent, so the stored volume is written only when it moves:
        // 55 becomes 0.55.
        float percent = s.masterVolume * 100.0f;
        if (ImGui::SliderFloat("Master volume", &percent, 0.0f, 100.0f, "%.0f %%")) {
            s.masterVolume = percent / 100.0f;
            changed = true;
        }
        changed |= ImGui::Checkbox("Touch mode (on-screen controls, emulated tilt)", &s.touchMode);
        changed |= ImGui::Checkbox("Adverts", &s.adverts);
    }
    if (ImGui::CollapsingHeader("Keys", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::TextDisabled("Click a key, then press the new one (Backspace clears, Esc cancels).");
        if (ImGui::BeginTable("bindings", 3, ImGuiTableFlags_RowBg)) {
            for (size_t i = 0; i < kBindActionCount; ++i) {
                auto action = static_cast<BindAction>(i);
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                // No end pointer is passed, so the label must be zero-terminated.
                ImGui::TextUnformatted(bindActionInfo(action).label.data());
                for (size_t slot = 0; slot < KeyBindings::kSlots; ++slot) {
                    ImGui::TableNextColumn();
                    bool waiting = waiting_ && waiting_->action == action && waiting_->slot == slot;
                    std::string name = waiting ? "press a key..." : KeyBindings::keyName(s.bindings.slots(action)[slot]);
                    if (name.empty()) name = "-";
                    // ImGui derives a button's identity from its label, and several may read "-".
                    // The number is unique per action and slot: with two slots, action 3 slot 1
                    // gives 7.
                    ImGui::PushID(static_cast<int>(i * KeyBindings::kSlots + slot));
                    if (ImGui::Button(name.c_str(), {150, 0})) waiting_ = Slot{action, slot};
                    ImGui::PopID();
                }
            }
            ImGui::EndTable();
        }
        if (ImGui::Button("Default keys")) {
            s.bindings = KeyBindings::defaults();
            // Ends a pending wait, so the next key press doesn't overwrite a restored default.
            waiting_.reset();
            changed = true;
        }
    }
    ImGui::End();
    // The window's close button clears open_ inside Begin; without this reset takeKey would still
    // capture the next key after closing.
    if (!open_) waiting_.reset();
    return changed;
}
