#pragma once
#include <QByteArray>

// A self-signed certificate for 127.0.0.1 and localhost, valid from 2000 to
// 2199, with its key: for TLS servers that tests start on this machine. Made
// for the tests and used nowhere else.
namespace TestCertificate {

inline QByteArray certificatePem()
{
    return QByteArrayLiteral("-----BEGIN CERTIFICATE-----\n"
                             "MIIBWzCCAQGgAwIBAgIUXsyd/XmcUfUgzWoz970TB2FoICUwCgYIKoZIzj0EAwIw\n"
                             "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTAwMDEwMTAwMDAwMFoYDzIxOTkxMjMx\n"
                             "MDAwMDAwWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
                             "PQMBBwNCAASj+tXJy1/xp+6PjZoPS8PdhOMGu2aiV8/OU1N7LdUNLlQuIdZ1YSu2\n"
                             "9oMk17wGfRmsAKnvBvl1md4IlpX2DfsGoy8wLTAaBgNVHREEEzARhwR/AAABggls\n"
                             "b2NhbGhvc3QwDwYDVR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNIADBFAiEAqfZb\n"
                             "2KiFDTVOcbd6z5+QFoFJsntHbYV7fGC3XgzUhb4CIHFRuUovPZd4hyWLV72eHBUu\n"
                             "MdrG7fa4s/UXKp/07+N0\n"
                             "-----END CERTIFICATE-----\n");
}

inline QByteArray privateKeyPem()
{
    return QByteArrayLiteral("-----BEGIN PRIVATE KEY-----\n"
                             "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgIV8R+JoAgupwh/gF\n"
                             "QSQ/M5wFh1E7Osbk4USqrSIHEmChRANCAASj+tXJy1/xp+6PjZoPS8PdhOMGu2ai\n"
                             "V8/OU1N7LdUNLlQuIdZ1YSu29oMk17wGfRmsAKnvBvl1md4IlpX2DfsG\n"
                             "-----END PRIVATE KEY-----\n");
}

} // namespace TestCertificate
