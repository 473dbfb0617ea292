-- The counter row of the counters whose scope is "Branch".

INSERT INTO SYSTEM_COUNTERS (AGM, M_ET_INSTANCE, AR_APOD, AR_APOD2) VALUES (0, 0, 0, 0);
