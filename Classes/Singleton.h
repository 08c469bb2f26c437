#pragma once
// One instance per class, made with the class's default constructor on first use.  Only
// release() destroys it (the next getInstance makes a new one); otherwise it lives for the
// whole run and so outlives every static destructor that might still reach it.
// Main thread only: the first call is not guarded against a concurrent first call.

template <typename T>
class Singleton {
public:
    static T* getInstance() {
        if (s_instance == nullptr) s_instance = new T();
        return s_instance;
    }

    // Deletes the instance, if any, and clears it.
    static void release() {
        T* instance = s_instance;
        s_instance = nullptr;
        delete instance;
    }

protected:
    Singleton() = default;

private:
    static T* s_instance;
};

template <typename T>
T* Singleton<T>::s_instance = nullptr;
