#pragma once
// Components: named objects owned by other components, which free them.
#include "vcl/Persistent.h"
#include "vcl/Set.h"

#include <string>
#include <string_view>
#include <vector>

namespace standin::vcl {

enum class TComponentStateItem { csLoading, csDesigning };
using enum TComponentStateItem;
using TComponentState = TSet<TComponentStateItem>;

enum class TOperation { opInsert, opRemove };
using enum TOperation;

class TComponent : public TPersistent {
public:
    // Joins AOwner's components when one is given; the owner then frees it.
    explicit TComponent(TComponent* AOwner);
    // Frees the owned components, newest first, tells every component that asked for it that
    // this one goes (Notification with opRemove), and leaves the owner.
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    // A name is empty or an identifier, and unique among the owner's components regardless of
    // case; otherwise EComponentError.
    virtual void SetName(const std::string& NewName);
    intptr_t Tag() const { return FTag; }
    void SetTag(intptr_t Value) { FTag = Value; }
    TComponentState ComponentState() const { return FComponentState; }

    int ComponentCount() const { return int(FComponents.size()); }
    // The owned component at Index (0 = the oldest); EListError outside the list.
    TComponent* Components(int Index) const;
    int ComponentIndex() const;
    // The owned component of that name regardless of case, or nullptr.
    TComponent* FindComponent(std::string_view AName) const;

    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Frees the owned components, newest first. A class whose Notification must see them go
    // calls this in its own destructor.
    void DestroyComponents();

    // Binds the two components' lives: when either is destroyed, the other gets
    // Notification(the destroyed one, opRemove). Components of the same owner hear of each
    // other's removal through the owner already.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Called once the form resource holding this component has been read; the base ends
    // csLoading.
    virtual void Loaded();
    // Marks the component as being read from a form resource (csLoading) until Loaded.
    void BeginLoading() { FComponentState.Include(csLoading); }
    // Marks the component, and with SetChildren its owned components, as being designed.
    void SetDesigning(bool Value, bool SetChildren = true);

    // Refuses, by raising, to have AComponent as container; the base asks AComponent whether it
    // takes this one (ValidateInsert), which it does.
    virtual void ValidateContainer(TComponent* AComponent);
    virtual void ValidateInsert(TComponent* AComponent);

protected:
    // AComponent was inserted into or is being removed from this one's owner, or (opRemove) a
    // component this one asked about is being destroyed. The base passes it to the owned
    // components.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    TPersistent* GetOwner() override { return FOwner; }
    TComponentState FComponentState;

private:
    void insert(TComponent* AComponent);
    void remove(TComponent* AComponent);
    void forgetFreeNotification(TComponent* AComponent);

    TComponent* FOwner = nullptr;
    std::string FName;
    intptr_t FTag = 0;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
};

} // namespace standin::vcl
