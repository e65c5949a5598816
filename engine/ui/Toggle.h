#pragma once
#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/Graphic.h"

namespace eng {

// An on/off switch: a tap flips it; `graphic` (a check mark or knob) is shown only while on.
// Setting isOn from code notifies the listeners too, interactable or not; only touches respect
// interactable.
class Toggle : public Selectable {
    SH_COMPONENT(Toggle)
public:
    bool isOn = false;
    Graphic* graphic = nullptr;

    static void Reflect(Fields<Toggle>& f) {
        f.Base<Selectable>().Field("isOn", &Toggle::isOn).Field("graphic", &Toggle::graphic);
    }

    std::vector<std::function<void(bool)>> onValueChanged;
    void AddListener(std::function<void(bool)> action) { onValueChanged.push_back(std::move(action)); }

    bool IsOn() const { return isOn; }
    // Notifies the listeners when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnCreate() override;
    void OnUpdate() override;

protected:
    void onRelease(glm::vec2 screenPx, bool overThis) override;

private:
    void showGraphic();
};

}  // namespace eng
