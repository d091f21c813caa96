// The console's store: a string list that keeps only its newest lines.
#include "GameEngineUnit.h"

int TStringStack::Add(const std::string& S) {
    const int index = TStringList::Add(S);
    while (Count() > FMaxCount) Delete(0);
    return index;
}
