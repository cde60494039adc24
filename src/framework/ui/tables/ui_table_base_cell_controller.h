#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Tessaro::GUIControl {

/// What a table view knows of any of its cells: which queue of parked cells it goes back to.
class UITableCell : public Velder::VelderBehaviour {
public:
    /// The name of the cell's own class; an empty one has the cell destroyed when it leaves the view.
    virtual std::string ReuseIdentifier() const;
};

/// A cell of a table view over rows of type T.
template <class T>
class UITableBaseCellController : public UITableCell {
public:
    virtual void UpdateData(const T& data) = 0;
};

} // namespace Tessaro::GUIControl
