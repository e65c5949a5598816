#pragma once

// A reward draw: the key, and whether the pool had nothing left to give (the key means nothing then).
template <class Key>
struct RewardPick {
    Key key;
    bool outOfRewards;
};
