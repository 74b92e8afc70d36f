#pragma once

class Inspector;
class InspectorBox;

// The owner of a box registered with an Inspector. An owner is told about switches through
// the small interfaces below, each only when it implements it.
class InspectorOwner {
public:
    virtual ~InspectorOwner() = default;
};

// Before the owner's box is replaced by another one, and when the inspector's panel closes.
class InspectorWillEnd {
public:
    virtual ~InspectorWillEnd() = default;
    virtual void inspectorWillEnd(Inspector* inspector, InspectorBox* box) = 0;
};

// Before the owner's box is installed: answers the box to show instead, or nullptr.
class InspectorWillChangeTo {
public:
    virtual ~InspectorWillChangeTo() = default;
    virtual InspectorBox* inspectorWillChangeTo(Inspector* inspector, InspectorBox* box) = 0;
};

// After the switch, with the box shown.
class InspectorDidChangeTo {
public:
    virtual ~InspectorDidChangeTo() = default;
    virtual void inspectorDidChangeTo(Inspector* inspector, InspectorBox* box) = 0;
};
