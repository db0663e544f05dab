// src/platform/clients/Clients.h
// The clients of the outside services (analytics, its events file, and the ad networks), in one include.
#pragma once

#include "platform/clients/AdClient.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/clients/ClientEvent.h"
#include "platform/clients/ClientsService.h"
#include "platform/clients/EventLogStore.h"
#include "platform/clients/FakeAdClient.h"
#include "platform/clients/HouseAdClient.h"
#include "platform/clients/NullAdClient.h"
#include "platform/clients/RecordingAnalyticsClient.h"
