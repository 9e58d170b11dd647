#include "framework/servlets/servlet_trees.h"

CViewController* CViewController::GetInstance() {
    static CViewController views;
    return &views;
}

CModelController* CModelController::GetInstance() {
    static CModelController models;
    return &models;
}
