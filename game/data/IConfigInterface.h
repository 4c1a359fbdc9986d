// The interface of a configuration record that a table can be keyed by.
#pragma once

namespace game {

template <class T>
class IConfigInterface {
public:
    virtual ~IConfigInterface() = default;
    // The record's key in its table: the id of chapters, stages, articles and talks, the name of
    // story choices.
    virtual T keyValue__() const = 0;
};

}  // namespace game
