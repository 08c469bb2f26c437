// A throw-away PKI for https tests: a CA and one server certificate it signs, made through the
// OpenSSL 3 API.
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "tools/httpdemo/loopback/HttpLoopback.h"

namespace httploop {

namespace {

// Makes a two-level certificate chain in memory and writes it out as PEM files. writeTestPki()
// generates two keys, has makeCert() build the CA signed with its own key, then the server
// certificate signed with the CA's, and sets ok only when all three files were written. The CA has
// to come first, because the server certificate takes its issuer name and authority key identifier
// from it. The CA's private key is never written, so it is gone when the call returns. Owning
// pointers with these deleters free keys and certificates on early returns too.
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

constexpr long kOneDay = 24L * 60L * 60L;

bool addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Gives the extension code both certificates: "hash" is computed from the subject's public key
    // and "keyid" is copied from the issuer, so both must be filled in before this is called.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (ext == nullptr) return false;
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so the extension is freed whether or not it was added.
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate for `key` named `commonName`, signed by `issuerKey` (self-signed when
// `issuer` is null).
Cert makeCert(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey,
              bool ca, const std::vector<std::string>& subjectAltNames) {
    Cert cert(X509_new());
    if (!cert) return nullptr;
    X509* c = cert.get();
    // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    if (X509_set_version(c, 2) != 1) return nullptr;
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    // Starting a day back keeps the certificate valid for a peer whose clock runs somewhat behind.
    if (X509_gmtime_adj(X509_getm_notBefore(c), -kOneDay) == nullptr) return nullptr;
    if (X509_gmtime_adj(X509_getm_notAfter(c), kOneDay) == nullptr) return nullptr;
    if (X509_set_pubkey(c, key) != 1) return nullptr;
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Without an issuer the certificate is its own signer, so its subject name must already be set
    // when it is copied as the issuer name below.
    X509* signer = issuer != nullptr ? issuer : c;
    if (X509_set_issuer_name(c, X509_get_subject_name(signer)) != 1) return nullptr;
    if (ca) {
        if (!addExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE")) return nullptr;
        if (!addExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign")) return nullptr;
        // The server certificate's "keyid" extension refers to this identifier, so the CA needs to
        // carry one.
        if (!addExtension(c, signer, NID_subject_key_identifier, "hash")) return nullptr;
    } else {
        if (!addExtension(c, signer, NID_basic_constraints, "CA:FALSE")) return nullptr;
        if (!addExtension(c, signer, NID_ext_key_usage, "serverAuth")) return nullptr;
        std::string sans;
        for (const auto& san : subjectAltNames) sans += (sans.empty() ? "" : ",") + san;
        if (!sans.empty() && !addExtension(c, signer, NID_subject_alt_name, sans)) return nullptr;
        if (!addExtension(c, signer, NID_authority_key_identifier, "keyid")) return nullptr;
    }
    // Comes last, since the signature covers all the fields and extensions set above.
    if (X509_sign(c, issuerKey, EVP_sha256()) == 0) return nullptr;
    return cert;
}

bool writeCert(const std::string& path, X509* cert) {
    FILE* f = fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    bool ok = PEM_write_X509(f, cert) == 1;
    // The data is buffered, so a full disk may only show at fclose. It is called first so that the
    // file is closed even when the PEM write failed.
    return fclose(f) == 0 && ok;
}

bool writeKey(const std::string& path, EVP_PKEY* key) {
    // The mode given to open() counts only for a file it creates; an old file would keep its own,
    // perhaps wider, mode.
    unlink(path.c_str());
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    FILE* f = fdopen(fd, "w");
    if (f == nullptr) {
        // The descriptor passes to the stream only when fdopen succeeds, so here it must be closed
        // by hand.
        close(fd);
        return false;
    }
    bool ok = PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    return fclose(f) == 0 && ok;
}

}  // namespace

TestPki writeTestPki(const std::string& dir, const std::vector<std::string>& subjectAltNames) {
    TestPki pki;
    // The paths are filled in even when a later step fails, so callers have to look at ok and not
    // at the paths.
    pki.caCert = dir + "/ca.pem";
    pki.serverCert = dir + "/server.pem";
    pki.serverKey = dir + "/server-key.pem";
    // The result is ignored because the folder may already exist; any real failure shows when the
    // files are opened. Only the last path component is created.
    mkdir(dir.c_str(), 0700);

    Key caKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    Key serverKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    if (!caKey || !serverKey) return pki;
    Cert ca = makeCert(caKey.get(), "loopback test CA", 1, nullptr, caKey.get(), true, {});
    if (!ca) return pki;
    Cert server = makeCert(serverKey.get(), "127.0.0.1", 2, ca.get(), caKey.get(), false, subjectAltNames);
    if (!server) return pki;
    pki.ok = writeCert(pki.caCert, ca.get()) && writeCert(pki.serverCert, server.get()) &&
             writeKey(pki.serverKey, serverKey.get());
    return pki;
}

}  // namespace httploop
