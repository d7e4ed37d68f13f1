#pragma once
// What the band-plan routines need of the equipment manager's list frmEQPmanager.CmbEqp: its
// selected entry and the Band 1 / Band 2 option optband. The equipment manager implements it
// and installs the hook equipmentList (core/state/Hooks.h).
class EquipmentList {
public:
    virtual ~EquipmentList() = default;
    // Selected list position (= band code), -1 with no selection.
    virtual int ListIndex() const = 0;
    // Selects a position; the list's Click handler runs as for any selection made by code.
    virtual void setListIndex(int position) = 0;
    // True when optband(0), "Band 1 :", is chosen.
    virtual bool Band1Chosen() const = 0;
};
