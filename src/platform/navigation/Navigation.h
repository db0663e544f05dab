// src/platform/navigation/Navigation.h
// Everything game code needs for walking bots, in one include.
#pragma once

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBody.h"
#include "platform/navigation/NavMeshSources.h"
#include "platform/navigation/NavigationWorld.h"
