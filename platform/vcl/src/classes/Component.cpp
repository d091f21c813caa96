/*
 * Components form a tree of ownership: an owner lists its components, deletes them when it dies
 * and passes word of arrivals and removals on to them through Notification. Components with
 * different owners can ask for news of a removal by FreeNotification, which links the two in both
 * directions. Names stay unique within an owner, without regard to case, whether a component is
 * named before or after it is inserted.
 */
#include "vcl/Component.h"
#include "vcl/Conversions.h"
#include "vcl/Exceptions.h"

#include <algorithm>

namespace standin::vcl {
namespace {

bool isIdentifier(std::string_view s) {
    auto letter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    if (s.empty() || !letter(s[0])) return false;
    return std::all_of(s.begin() + 1, s.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

void erase(std::vector<TComponent*>& list, TComponent* c) {
    // An absent pointer is ignored, so either end of a link may already have dropped it.
    if (const auto it = std::find(list.begin(), list.end(), c); it != list.end()) list.erase(it);
}

} // namespace

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

// Each free notification link is cut at both ends before the other component hears opRemove, so
// the list shrinks with every pass. The owned components go next, and the owner is left last. The
// derived parts of this object are already destroyed, so its virtual calls reach TComponent's own
// versions.
TComponent::~TComponent() {
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        erase(other->FFreeNotifies, this);
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::SetName(const std::string& NewName) {
    if (NewName == FName) return;
    if (!NewName.empty() && !isIdentifier(NewName)) throw EComponentError(SInvalidName, {NewName});
    // A change of case alone, such as ok to OK, skips the search, which would find this component
    // itself.
    if (FOwner && !NewName.empty() && !SameText(NewName, FName)) {
        if (FOwner->FindComponent(NewName)) throw EComponentError(SDuplicateName, {NewName});
    }
    FName = NewName;
}

TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount()) throw EListError(SListIndexError, {Index});
    return FComponents[size_t(Index)];
}

int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    const auto& list = FOwner->FComponents;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view AName) const {
    if (AName.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, AName)) return c;
    return nullptr;
}

// The checks come before the component leaves its old owner, so a duplicate name raises the error
// with the ownership unchanged. The opInsert notice follows the insertion, so the new component
// hears it too.
void TComponent::InsertComponent(TComponent* AComponent) {
    AComponent->ValidateContainer(this);
    if (!AComponent->FName.empty() && FindComponent(AComponent->FName))
        throw EComponentError(SDuplicateName, {AComponent->FName});
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    insert(AComponent);
    if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    if (AComponent->FOwner != this) return;
    // Sent while the component is still listed, so it also hears of its own removal.
    Notification(AComponent, opRemove);
    remove(AComponent);
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        // Taking it out first clears its FOwner, so its destructor does not call RemoveComponent
        // again.
        RemoveComponent(last);
        delete last;
    }
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    // Components of one owner already hear of each other's removal through that owner.
    if (FOwner && AComponent->FOwner == FOwner) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) != FFreeNotifies.end())
        return;
    FFreeNotifies.push_back(AComponent);
    // With the link held at both ends, whichever component dies first can erase itself from the
    // survivor's list.
    AComponent->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    forgetFreeNotification(AComponent);
}

void TComponent::forgetFreeNotification(TComponent* AComponent) {
    erase(FFreeNotifies, AComponent);
    if (AComponent) erase(AComponent->FFreeNotifies, this);
}

void TComponent::Loaded() {
    FComponentState.Exclude(csLoading);
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
    if (Value)
        FComponentState.Include(csDesigning);
    else
        FComponentState.Exclude(csDesigning);
    if (SetChildren)
        for (TComponent* c : FComponents) c->SetDesigning(Value);
}

// The component being inserted is asked first and receives its future owner as the argument. By
// default it passes the question to that owner's ValidateInsert, which accepts everything; an
// override of either refuses by throwing.
void TComponent::ValidateContainer(TComponent* AComponent) {
    AComponent->ValidateInsert(this);
}

void TComponent::ValidateInsert(TComponent*) {}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent) forgetFreeNotification(AComponent);
    // A component may leave or join the list while it hears of another: walk a copy.
    const std::vector<TComponent*> components = FComponents;
    // The search skips components that left since the copy was made and may already be deleted.
    // One that joined meanwhile is not told.
    for (TComponent* c : components)
        if (std::find(FComponents.begin(), FComponents.end(), c) != FComponents.end())
            c->Notification(AComponent, Operation);
}

void TComponent::insert(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::remove(TComponent* AComponent) {
    erase(FComponents, AComponent);
    AComponent->FOwner = nullptr;
}

} // namespace standin::vcl
