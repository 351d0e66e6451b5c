package quarmel.tools.keytool;

import java.io.ByteArrayInputStream;
import java.math.BigInteger;
import java.security.KeyPair;
import java.security.MessageDigest;
import java.security.SecureRandom;
import java.security.Signature;
import java.security.cert.CertificateFactory;
import java.security.cert.X509Certificate;
import java.security.interfaces.RSAPublicKey;
import java.time.ZoneOffset;
import java.time.ZonedDateTime;
import java.time.temporal.ChronoUnit;
import javax.security.auth.x500.X500Principal;

/** A version 3 X.509 certificate for an RSA key pair, signed with its own key (SHA256withRSA). */
final class SelfSignedCertificate {
    private static final String SHA256_WITH_RSA = "1.2.840.113549.1.1.11";
    private static final String SUBJECT_KEY_IDENTIFIER = "2.5.29.14";

    private SelfSignedCertificate() {}

    static X509Certificate create(KeyPair keys, X500Principal subject, int days) throws Exception {
        byte[] algorithm = Der.sequence(Der.objectIdentifier(SHA256_WITH_RSA), Der.nullValue());
        ZonedDateTime notBefore = ZonedDateTime.now(ZoneOffset.UTC).truncatedTo(ChronoUnit.SECONDS);
        byte[] name = subject.getEncoded();
        byte[] toBeSigned = Der.sequence(
            Der.explicit(0, Der.integer(BigInteger.TWO)),
            Der.integer(new BigInteger(63, new SecureRandom()).setBit(62)),
            algorithm,
            name,
            Der.sequence(Der.time(notBefore), Der.time(notBefore.plusDays(days))),
            name,
            keys.getPublic().getEncoded(),
            Der.explicit(3, Der.sequence(subjectKeyIdentifier((RSAPublicKey) keys.getPublic()))));

        Signature signer = Signature.getInstance("SHA256withRSA");
        signer.initSign(keys.getPrivate());
        signer.update(toBeSigned);
        byte[] encoded = Der.sequence(toBeSigned, algorithm, Der.bitString(signer.sign()));

        X509Certificate certificate = (X509Certificate) CertificateFactory.getInstance("X.509")
            .generateCertificate(new ByteArrayInputStream(encoded));
        certificate.verify(keys.getPublic());
        return certificate;
    }

    /** The SHA-1 digest of the public key's bits, the usual key identifier. */
    private static byte[] subjectKeyIdentifier(RSAPublicKey key) throws Exception {
        byte[] keyBits = Der.sequence(Der.integer(key.getModulus()),
                                      Der.integer(key.getPublicExponent()));
        byte[] identifier = MessageDigest.getInstance("SHA-1").digest(keyBits);
        return Der.sequence(Der.objectIdentifier(SUBJECT_KEY_IDENTIFIER),
                            Der.octetString(Der.octetString(identifier)));
    }
}
